#include "base/data_path.h"

String vt_data_FixDataPath(const String& path) {
  // A colon-slash whose text before it holds no slash marks a URL scheme or
  // a drive letter; "a/b:/c" is an ordinary relative name.
  const int colonSlash = path.Find(":/");
  if (colonSlash != -1 && path.Find("/") == colonSlash + 1) return path;
  if (path.StartsWith("./") || path.StartsWith("/")) return path;
  return String(vt_data_Url) + path;
}
