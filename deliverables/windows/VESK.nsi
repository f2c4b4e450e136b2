; The Windows installer of VESK, made with NSIS (makensis) by tools/packaging/windows-packages.sh:
;   makensis -DVERSION=1.0.0 -DSOURCE=FOLDER -DOUTFILE=SETUP.exe [-DWITH_CLAP] VESK.nsi
; FOLDER holds VESK.exe, the VESK.vst3 bundle, VESK.clap (with WITH_CLAP), vesk.ico, LICENSE.txt,
; the user's manual (manual.html) and the picture of the first and last pages (installer.bmp).
;
; It installs for every user of the machine: the VST3 bundle into Common Files\VST3, the CLAP
; into Common Files\CLAP, the program and its manual into Program Files\VESK with Start-menu
; entries for both, and an uninstaller registered in Apps & features. /S installs and uninstalls without a window. The
; uninstaller removes exactly these files; the presets and settings in %APPDATA% are the user's
; and stay.

; A 64-bit installer for a 64-bit product (it also runs where Windows, or Wine, has no 32-bit part).
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VESK"

Name "VESK ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\VESK"
BrandingText "VESK ${VERSION} - Morv"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "VESK"
VIAddVersionKey "CompanyName" "Morv"
VIAddVersionKey "FileDescription" "VESK ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "(c) 2026 Morv"

!define MUI_ICON "${SOURCE}\vesk.ico"
!define MUI_UNICON "${SOURCE}\vesk.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SOURCE}\installer.bmp"
!define MUI_ABORTWARNING
!ifdef WITH_CLAP
    !define CLAP_LINE "- the CLAP plug-in, in Common Files\CLAP$\r$\n"
!else
    !define CLAP_LINE ""
!endif
!define MUI_WELCOMEPAGE_TEXT "This installs VESK ${VERSION}, the stereo tape delay by Morv:$\r$\n$\r$\n\
- the VST3 plug-in, in Common Files\VST3$\r$\n\
${CLAP_LINE}\
- the standalone program and its manual, in Program Files\VESK, with Start-menu entries.$\r$\n$\r$\n\
Close your audio programs before you go on; afterwards, rescan the plug-ins in your host."
!define MUI_FINISHPAGE_NOAUTOCLOSE

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\LICENSE.txt"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "VESK needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

Section "VESK"
    SetOutPath "$COMMONFILES64\VST3"
    File /r "${SOURCE}\VESK.vst3"
!ifdef WITH_CLAP
    SetOutPath "$COMMONFILES64\CLAP"
    File "${SOURCE}\VESK.clap"
!endif
    SetOutPath "$INSTDIR"
    File "${SOURCE}\VESK.exe"
    File "${SOURCE}\vesk.ico"
    File "${SOURCE}\LICENSE.txt"
    File "${SOURCE}\manual.html"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\VESK.lnk" "$INSTDIR\VESK.exe" "" "$INSTDIR\vesk.ico" 0
    CreateShortcut "$SMPROGRAMS\VESK manual.lnk" "$INSTDIR\manual.html"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "VESK"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Morv"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vesk.ico"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${REPOSITORY}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "${MANUAL}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\VESK.lnk"
    Delete "$SMPROGRAMS\VESK manual.lnk"
    RMDir /r "$COMMONFILES64\VST3\VESK.vst3"
    RMDir "$COMMONFILES64\VST3"
!ifdef WITH_CLAP
    Delete "$COMMONFILES64\CLAP\VESK.clap"
    RMDir "$COMMONFILES64\CLAP"
!endif
    Delete "$INSTDIR\VESK.exe"
    Delete "$INSTDIR\vesk.ico"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\manual.html"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
