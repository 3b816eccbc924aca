/*
 * Passes RunProgram a name and a factory that also sets F_MainForm.
 */
#include "mainwin/MainForm.h"
#include "startup/StartUp.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, QStringLiteral("SennaroVelmora"), [] {
        F_MainForm = new TF_MainForm;
        return F_MainForm;
    });
}
