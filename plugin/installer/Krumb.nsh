; What Krumb's installer (KrumbSetup.nsi) and uninstaller (KrumbUninstall.nsi) share: where
; things go, the Add/Remove Programs entry, the check for files a running program holds, and the
; PATH entry. Both take VERSION and COPYRIGHT from the command line (-DVERSION=... -DCOPYRIGHT=...).
; Both are 64-bit programs, so they see the 64-bit registry and Program Files.
Target amd64-unicode
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include WinMessages.nsh
!include WordFunc.nsh

!define PUBLISHER "Quellbrook Labs"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Krumb"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define BUNDLE_FOLDER "$COMMONFILES64\VST3\Krumb.vst3"
!define MODULE "${BUNDLE_FOLDER}\Contents\x86_64-win\Krumb.vst3"
; A CLAP on Windows is one file, in the folder every Windows CLAP host searches.
!define CLAP_FOLDER "$COMMONFILES64\CLAP"
!define CLAP_FILE "${CLAP_FOLDER}\Krumb.clap"
!define RENDERER_FILE "$INSTDIR\krumb-render.exe"
; Exit code of a run that changed nothing because a file is in use (1 is a user's Cancel).
!define EXIT_FILES_IN_USE 2

!macro KRUMB_VERSION_INFO DESCRIPTION
    VIProductVersion "${VERSION}.0"
    VIAddVersionKey /LANG=1033 "ProductName" "Krumb"
    VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
    VIAddVersionKey /LANG=1033 "FileDescription" "${DESCRIPTION}"
    VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
    VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
    VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"
!macroend

Var heldFile

!macro KRUMB_FIND_HELD FILE
    ${If} $heldFile == ""
    ${AndIf} ${FileExists} "${FILE}"
        ClearErrors
        FileOpen $0 "${FILE}" a
        ${If} ${Errors}
            StrCpy $heldFile "${FILE}"
        ${Else}
            FileClose $0
        ${EndIf}
    ${EndIf}
!macroend

; Sets heldFile to the first of Krumb's installed program files that another program has open
; (a DAW with the plug-in loaded, a renderer still running), or to "" when none is. Windows
; lets nobody write a loaded module or a running program, and neither replace nor delete it.
Function FindHeldFile
    StrCpy $heldFile ""
    !insertmacro KRUMB_FIND_HELD "${MODULE}"
    !insertmacro KRUMB_FIND_HELD "${CLAP_FILE}"
    !insertmacro KRUMB_FIND_HELD "${RENDERER_FILE}"
FunctionEnd

; Stops with EXIT_FILES_IN_USE, having changed nothing, while a file is held and the user does
; not close the program holding it (a silent run cannot wait for that).
!macro KRUMB_REFUSE_WHILE_HELD WHAT
    ${Do}
        Call FindHeldFile
        ${If} $heldFile == ""
            ${Break}
        ${EndIf}
        DetailPrint "In use by another program: $heldFile"
        ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Krumb is in use by another program:$\n$heldFile$\n$\nClose your DAW (and any krumb-render still running), then choose Retry. Cancel leaves Krumb as it is." /SD IDCANCEL IDRETRY`
            SetErrorLevel ${EXIT_FILES_IN_USE}
            Abort "${WHAT}: Krumb is in use by another program. Close your DAW and run this again."
        ${EndIf}
    ${Loop}
!macroend

; Adds (+) or removes (-) the renderer's folder in the system PATH, leaving every other entry as
; it was. A PATH longer than this installer's strings is left alone rather than cut short.
!macro KRUMB_CHANGE_PATH SIGN
    ClearErrors
    ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
    ${If} ${Errors}
    ${AndIf} $0 == ""
        DetailPrint "PATH left unchanged: it is longer than Setup can edit safely. Change it by hand: $INSTDIR"
    ${Else}
        ${WordAdd} $0 ";" "${SIGN}$INSTDIR" $1
        ${If} $1 != $0
            WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $1
            SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
        ${EndIf}
    ${EndIf}
!macroend
