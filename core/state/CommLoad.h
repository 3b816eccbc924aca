#pragma once
// Loading the settings groups from the database (login, main window activation, settings windows).

namespace Comm {

// (Re)loads company, settings, rights flags, templates, backup, points, SMS and mail state.
// The settings, points/SMS and mail steps ignore a table that cannot be read; the company, rights
// and backup steps let database errors through.
void LoadSystemParameters();
// The SMS account from the first row of jxc_smscs (empty texts when there is none).
void LoadSmsSettings();

}  // namespace Comm
