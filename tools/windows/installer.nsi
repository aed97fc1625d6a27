; The Windows installer: a 64-bit installer for all users that puts the game
; in Program Files as an installed game (bin\brakkel.exe and
; share\brakkel\data, the layout the game finds its data in), with a
; Start-menu entry and an uninstaller. The player's progress in
; %APPDATA%\Brakkel belongs to the player: the uninstaller leaves it.
;
;   makensis -DVERSION=<version> -DSTAGE=<folder> -DOUTFILE=<file> -DICON=<file.ico> installer.nsi
;
; STAGE holds bin\brakkel.exe, share\brakkel\data\, LICENSE.txt and README.txt.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Brakkel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brakkel"

Name "${NAME}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\${NAME}"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "MIT License"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Brakkel"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR\share\brakkel"
  File /r "${STAGE}\share\brakkel\data"
  SetOutPath "$INSTDIR"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\README.txt"
  SetOutPath "$INSTDIR\bin"
  File "${STAGE}\bin\brakkel.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\bin\brakkel.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\brakkel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put in place, by name: nothing else in the
; folder, and never the player's progress.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "$SMPROGRAMS\${NAME}.lnk"
  RMDir /r "$INSTDIR\share\brakkel\data"
  RMDir "$INSTDIR\share\brakkel"
  RMDir "$INSTDIR\share"
  Delete "$INSTDIR\bin\brakkel.exe"
  RMDir "$INSTDIR\bin"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
