#include "host/vt_game.h"

int main(int argc, char** argv) { return VtVantelGame::Main(argc, argv); }
