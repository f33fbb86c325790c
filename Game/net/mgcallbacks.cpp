// The internet lobby's callbacks, registered under the names its screen
// files use.
#include "net/mglocal.h"
#include "ui/fe.h"

// Binds handler functions to the strings that screens look them up by, in two constant tables that
// one call hands to the front end. Nothing here runs a handler itself. Each row is a function and
// its string, and a row of two nulls closes each table, so a new row has to go above that one. The
// function and the string need not share a name: several strings lead to one shared handler, such
// as MG_PasswordField for the password entries, so a change to such a handler reaches each of its
// strings.
static const FeCallbackRow mgCallbacks[] = {
    {MG_ConnectionBack, "MG_ConnectionBack"},
    {MG_Skirmish, "MG_Skirmish"},
    {MG_LANIPX, "MG_LANIPX"},
    {MG_InternetQOR, "MG_InternetQOR"},
    {MG_FirewallButton, "MG_FirewallButton"},
    {MG_PasswordEntry, "MG_PasswordEntry"},
    {MG_ChangePassword, "MG_ChangePassword"},
    {MG_NewAccount, "MG_NewAccount"},
    {MG_LaunchQOR, "MG_LaunchQOR"},
    {MG_NameEntry, "MG_NameEntry"},
    {MG_BackToConnection, "MG_BackToConnection"},
    {MG_ChangePasswordBack, "MG_ChangePasswordBack"},
    {MG_ChangePasswordNow, "MG_ChangePasswordNow"},
    {MG_NewAccountBack, "MG_NewAccountBack"},
    {MG_CreateNewAccountNow, "MG_CreateNewAccountNow"},
    {MG_ConnectingStatus, "MG_ConnectingStatus"},
    {MG_ConnectingCancel, "MG_ConnectingCancel"},
    {MG_YesDownloadPatch, "MG_YesDownloadPatch"},
    {MG_AbortDownloadPatch, "MG_AbortDownloadPatch"},
    {MG_PasswordField, "MG_OldPasswordChangeEntry"},
    {MG_PasswordField, "MG_NewPasswordChangeEntry"},
    {MG_PasswordField, "MG_ConfirmPasswordChangeEntry"},
    {MG_PasswordField, "MG_NewAccountPassword"},
    {MG_PasswordField, "MG_NewAccountConfirm"},
    {MG_ConnectingCancel, "MG_NoDownloadPatch"},
    {MG_PickGameType, "MG_PickGameType"},
    {MG_StartingFleet, "MG_StartingFleet"},
    {MG_StartShip, "MG_StartShip"},
    {MG_GameType, "MG_GameType"},
    {MG_Hyperspace, "MG_Hyperspace"},
    {MG_AlliedVictory, "MG_AlliedVictory"},
    {MG_LastMotherShip, "MG_LastMotherShip"},
    {MG_CaptureCapitalShip, "MG_CaptureCapitalShip"},
    {MG_ResearchEnabled, "MG_ResearchEnabled"},
    {MG_BountySize, "MG_BountySize"},
    {MG_PasswordProtected, "MG_PasswordProtected"},
    {MG_GamePassword, "MG_GamePassword"},
    {MG_GamePasswordConfirm, "MG_GamePasswordConfirm"},
    {MG_UnitCapsEnabled, "MG_UnitCapsEnabled"},
    {MG_NoFuelBurn, "MG_NoFuelBurn"},
    {MG_CratesEnabled, "MG_CratesEnabled"},
    {MG_HarvestingEnabled, "MG_HarvestingEnabled"},
    {MG_StartingResources, "MG_StartingResources"},
    {MG_ResourceInjections, "MG_ResourceInjections"},
    {MG_ResourceInjectionInterval, "MG_ResourceInjectionInterval"},
    {MG_ResourceInjectionAmount, "MG_ResourceInjectionAmount"},
    {MG_ResourceLumpSum, "MG_ResourceLumpSum"},
    {MG_ResourceLumpSumInterval, "MG_ResourceLumpSumInterval"},
    {MG_ResourceLumpSumAmount, "MG_ResourceLumpSumAmount"},
    {MG_BackFromOptions, "MG_BackFromOptions"},
    {MG_BasicOptions, "MG_BasicOptions"},
    {MG_AdvancedOptions, "MG_AdvancedOptions"},
    {MG_ResourceOptions, "MG_ResourceOptions"},
    {MG_BackToLogin, "MG_BackToLogin"},
    {MG_YesQuitQOR, "MG_YesQuitQOR"},
    {MG_MessageOk, "MG_DontQuitQOR"},
    {MG_MessageOk, "MG_MessageOk"},
    {nullptr, nullptr},
};

// Draw handlers have a row type of their own, so they cannot join the table above and are
// registered by a separate call. The null row ends this table too.
static const FeDrawCallbackRow mgDrawCallbacks[] = {
    {MG_NumberOfComputers, "MG_NumberOfComputers"},
    {MG_AddCPUOpponent, "MG_AddCPUOpponent"},
    {MG_RemoveCPUOpponent, "MG_RemoveCPUOpponent"},
    {MG_DrawMessageBox, "MG_DrawMessageBox"},
    {MG_DrawPatchProgress, "MG_DrawPatchProgress"},
    {nullptr, nullptr},
};

// Both tables have static storage, so pointers to their rows stay valid after this returns.
void mgCallbacksRegister()
{
    // Only a pointer to the first row can be passed on here, without a count, which is why the
    // null row has to stay last.
    feCallbackTableRegister(mgCallbacks);
    feDrawCallbackTableRegister(mgDrawCallbacks);
}
