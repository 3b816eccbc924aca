#pragma once
// A program's main window that logs the operator in before it is ever on screen: the start-up calls
// openAfterLogin() in place of show(), and the window shows itself only once a login was accepted.
// Nothing of it (menus, keys, help, skins) is reachable while nobody is logged in.
class OpensAfterLogin {
public:
    virtual ~OpensAfterLogin() = default;
    // Skin, login and the first activation; returns without showing when the login was abandoned.
    // An error escapes to the start-up, which ends the program.
    virtual void openAfterLogin() = 0;
};
