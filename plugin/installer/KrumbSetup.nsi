; Krumb's Windows installer, built by cmake/Windows.cmake with Debian's makensis:
;   makensis -DVERSION=<version> -DCOPYRIGHT=<line> -DBUNDLE=<Krumb.vst3 folder> -DCLAP=<Krumb.clap>
;            -DRENDERER=<krumb-render.exe> -DUNINSTALLER=<Uninstall.exe from KrumbUninstall.nsi> -DLICENSE=<LICENSE>
;            -DOUTFILE=<KrumbSetup-<version>.exe> KrumbSetup.nsi
; Installs the VST3 bundle into Common Files\VST3 and the CLAP into Common Files\CLAP (where
; hosts look for plug-ins of each format) and the renderer into the folder the user chooses
; (Program Files\Quellbrook Labs\Krumb at first),
; optionally on the PATH, and registers the uninstaller. The user's presets (in the roaming
; application data folder) are never touched.
!include "Krumb.nsh"
!include MUI2.nsh
!include FileFunc.nsh
!include Sections.nsh

Var finishText

Name "Krumb ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quellbrook Labs\Krumb"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; A file that cannot be written offers Retry and Cancel, never Ignore: no half-installed plug-in.
AllowSkipFiles off
BrandingText "Krumb ${VERSION}"
!insertmacro KRUMB_VERSION_INFO "Krumb ${VERSION} Setup"

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Setup installs Krumb ${VERSION}, the glitch repeater by ${PUBLISHER}:$\r$\n$\r$\n\
  - the VST3 and CLAP plug-ins, for your DAW;$\r$\n\
  - krumb-render, which renders audio files through the plug-in from the command line.$\r$\n$\r$\n\
Close your DAW before you continue: a plug-in the DAW has loaded cannot be replaced.$\r$\n$\r$\n\
$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_PAGE_CUSTOMFUNCTION_SHOW NameTheNextStep
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipFolderWithoutRenderer
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup installs krumb-render.exe into the folder below. The plug-ins go to $COMMONFILES64\VST3 and $COMMONFILES64\CLAP, the folders every Windows host searches for VST3 and CLAP plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Folder for krumb-render"
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_FINISHPAGE_NOAUTOCLOSE ; the details stay readable
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "Krumb was not installed"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "Nothing was changed. Close your DAW and run Setup again."
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$finishText"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

; Before anything changes: the old plug-in and renderer must not be in use.
Section "-Check"
    !insertmacro KRUMB_REFUSE_WHILE_HELD "Setup stopped"
SectionEnd

Section "VST3 plug-in" SectionPlugin
    SetOutPath "$COMMONFILES64\VST3"
    RMDir /r "${BUNDLE_FOLDER}" ; no stale files from an older version
    File /r "${BUNDLE}"
SectionEnd

Section "CLAP plug-in" SectionClap
    SetOutPath "${CLAP_FOLDER}"
    File "${CLAP}"
SectionEnd

Section "krumb-render, the command-line renderer" SectionRenderer
    SetOutPath "$INSTDIR"
    File "${RENDERER}"
SectionEnd

Section "Add krumb-render's folder to the PATH" SectionPath
    ${If} ${SectionIsSelected} ${SectionRenderer}
        DetailPrint "Adding $INSTDIR to the PATH"
        !insertmacro KRUMB_CHANGE_PATH "+"
    ${EndIf}
SectionEnd

; A repair with fewer parts: the parts now unticked go, as if never installed.
Section "-Remove unticked parts"
    ${IfNot} ${SectionIsSelected} ${SectionPlugin}
        DetailPrint "Removing the VST3 plug-in"
        RMDir /r "${BUNDLE_FOLDER}"
        RMDir "$COMMONFILES64\VST3" ; only if nothing else is in it
    ${EndIf}
    ${IfNot} ${SectionIsSelected} ${SectionClap}
        DetailPrint "Removing the CLAP plug-in"
        Delete "${CLAP_FILE}"
        RMDir "${CLAP_FOLDER}" ; only if nothing else is in it
    ${EndIf}
    ${IfNot} ${SectionIsSelected} ${SectionRenderer}
        Delete "${RENDERER_FILE}"
    ${EndIf}
    ${IfNot} ${SectionIsSelected} ${SectionPath}
    ${OrIfNot} ${SectionIsSelected} ${SectionRenderer}
        !insertmacro KRUMB_CHANGE_PATH "-"
    ${EndIf}
SectionEnd

Section "-Uninstaller"
    SetOutPath "$INSTDIR"
    File "${UNINSTALLER}"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Krumb"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.quellbrooklabs.com/plugins/krumb"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Uninstall.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

    ; In kilobytes, as Add/Remove Programs shows it.
    ${GetSize} "${BUNDLE_FOLDER}" "/S=0K" $0 $1 $2
    ${GetSize} "$INSTDIR" "/S=0K" $3 $1 $2
    IntOp $0 $0 + $3
    ${GetSize} "${CLAP_FOLDER}" "/M=Krumb.clap /S=0K /G=0" $3 $1 $2
    IntOp $0 $0 + $3
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

    StrCpy $finishText "Krumb ${VERSION} is installed."
    ${If} ${SectionIsSelected} ${SectionPlugin}
    ${OrIf} ${SectionIsSelected} ${SectionClap}
        StrCpy $finishText "$finishText$\r$\n$\r$\nLet your DAW scan its plug-ins again to find Krumb under ${PUBLISHER}."
    ${EndIf}
    ${If} ${SectionIsSelected} ${SectionRenderer}
        StrCpy $finishText "$finishText$\r$\n$\r$\nkrumb-render is in $INSTDIR;"
        ${If} ${SectionIsSelected} ${SectionPath}
            StrCpy $finishText "$finishText in a new command prompt type krumb-render /? to see what it does."
        ${Else}
            StrCpy $finishText "$finishText in a command prompt type $\"$INSTDIR\krumb-render$\" /? to see what it does."
        ${EndIf}
    ${EndIf}
SectionEnd

Function .onSelChange
    Call NameTheNextStep
FunctionEnd

; The page before copying says Install on its button and in its text: the components page when
; the folder page is skipped.
!define KRUMB_COMPONENTS_TEXT "Check the components you want to install and uncheck the components you don't want to install."
Function NameTheNextStep
    GetDlgItem $0 $HWNDPARENT 1
    FindWindow $1 "#32770" "" $HWNDPARENT
    GetDlgItem $1 $1 1006 ; the page's text above the list
    ${If} ${SectionIsSelected} ${SectionRenderer}
        SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^NextBtn)"
        SendMessage $1 ${WM_SETTEXT} 0 "STR:${KRUMB_COMPONENTS_TEXT} Click Next to continue."
    ${Else}
        SendMessage $0 ${WM_SETTEXT} 0 "STR:$(^InstallBtn)"
        SendMessage $1 ${WM_SETTEXT} 0 "STR:${KRUMB_COMPONENTS_TEXT} Click Install to start the installation."
    ${EndIf}
FunctionEnd

Function SkipFolderWithoutRenderer
    ${IfNot} ${SectionIsSelected} ${SectionRenderer}
        Abort
    ${EndIf}
FunctionEnd

; /COMPONENTS=plugin,clap,renderer,path chooses the parts (all at first), for a silent run too.
!macro KRUMB_COMPONENT_OPTION NAME SECTION
    ClearErrors
    ${WordFind} ",$R0," ",${NAME}," "E*" $R1
    ${If} ${Errors}
        !insertmacro UnselectSection ${SECTION}
    ${EndIf}
!macroend

Function .onInit
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $0 == "${VERSION}"
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Krumb ${VERSION} is already installed.$\r$\n$\r$\nSetup can install it again, to repair it or to change which parts are installed." /SD IDOK IDOK +3
        SetErrorLevel 1 ; cancelled, as the Cancel button elsewhere
        Quit
    ${EndIf}

    ClearErrors
    ${GetOptions} $CMDLINE "/COMPONENTS=" $R0
    ${IfNot} ${Errors}
        !insertmacro KRUMB_COMPONENT_OPTION plugin ${SectionPlugin}
        !insertmacro KRUMB_COMPONENT_OPTION clap ${SectionClap}
        !insertmacro KRUMB_COMPONENT_OPTION renderer ${SectionRenderer}
        !insertmacro KRUMB_COMPONENT_OPTION path ${SectionPath}
    ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionPlugin} "Krumb.vst3 in $COMMONFILES64\VST3, where your DAW finds it."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionClap} "Krumb.clap in $COMMONFILES64\CLAP, for DAWs that host CLAP plug-ins (with their modulators)."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionRenderer} "krumb-render.exe: renders WAV, AIFF and FLAC files through Krumb from cmd or PowerShell."
    !insertmacro MUI_DESCRIPTION_TEXT ${SectionPath} "Lets a new command prompt find krumb-render by its name. Needs the renderer."
!insertmacro MUI_FUNCTION_DESCRIPTION_END
