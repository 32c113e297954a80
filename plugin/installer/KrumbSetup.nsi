; Krumb's Windows installer, built by cmake/Windows.cmake with Debian's makensis:
;   makensis -DVERSION=<version> -DBUNDLE=<Krumb.vst3 folder> -DRENDERER=<krumb-render.exe>
;            -DLICENSE=<LICENSE> -DOUTFILE=<KrumbSetup-<version>.exe> KrumbSetup.nsi
; Installs the VST3 bundle into Common Files\VST3 (where hosts look for plug-ins) and the
; renderer into Program Files\Quellbrook Labs\Krumb, and registers an uninstaller that removes
; exactly these. The user's presets (in the roaming application data folder) stay.
; A 64-bit installer: it runs only where the 64-bit module can be loaded.
Target amd64-unicode

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Krumb"

Name "Krumb ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quellbrook Labs\Krumb"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Krumb"
VIAddVersionKey /LANG=1033 "CompanyName" "Quellbrook Labs"
VIAddVersionKey /LANG=1033 "FileDescription" "Krumb ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "GPL-3.0"

LicenseData "${LICENSE}"
Page license
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Krumb"
    SetOutPath "$COMMONFILES64\VST3"
    RMDir /r "$COMMONFILES64\VST3\Krumb.vst3" ; no stale files from an older version
    File /r "${BUNDLE}"

    SetOutPath "$INSTDIR"
    File "${RENDERER}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Krumb"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Quellbrook Labs"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    RMDir /r "$COMMONFILES64\VST3\Krumb.vst3"
    RMDir "$COMMONFILES64\VST3" ; only if nothing else is in it
    Delete "$INSTDIR\krumb-render.exe"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$INSTDIR\.." ; Quellbrook Labs, when no other product of ours is left
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
