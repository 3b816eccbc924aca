/*
 * Passes RunProgram a name and a factory that also sets F_PosMainForm.
 */
#include "startup/StartUp.h"
#include "terminal/PosMainForm.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv, QStringLiteral("SennaroTillwick"), [] {
        F_PosMainForm = new TF_PosMainForm;
        return F_PosMainForm;
    });
}
