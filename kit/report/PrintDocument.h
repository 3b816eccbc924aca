#pragma once
// Printing a saved document by its number, as the document windows, the document queries and the
// statistics that reprint documents do: the number's prefix chooses the kind and the template.
#include <QString>
#include <optional>

class Report;

namespace DocPrint {

struct DocumentKind {
    QString linesKind;      // for BuildPrintLinesSql: "CJ", "XS", ... "khjh"
    QString variablesKind;  // for SetPrintVariables: "cgjh", "spxs", ...
    QString templateName;   // file in report/, as the settings and rights chose it
    QString chooserKind;    // "cgjh" or "spxs" when the template chooser may be asked, else empty
};

// The kind of a document number by its prefix (CJ, CT, XS, XT, XH, DB, PD, CF, KB, BS, BY, JH, HH);
// nullopt for any other number.
std::optional<DocumentKind> KindOfNumber(const QString& number);

// Readies the report for the saved document: the template chooser first when the kind's setting
// asks for it and `askChooser` (a batch print does not ask), then the template, its variables and
// its lines. Shows a message and returns false when the template cannot be loaded; false without a
// message for a number of no known kind.
bool PrepareSavedDocument(Report& report, const QString& number, bool askChooser = true);

enum class Output { Preview, Print, PrintWithDialog };
// Prepares, then previews or prints the document; the lines are closed afterwards.
bool PrintSavedDocument(const QString& number, Output output = Output::Preview, int copies = 1);

}  // namespace DocPrint
