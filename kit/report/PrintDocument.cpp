/*
 * Prints a saved document given nothing but its number. The first two letters of the number decide
 * the template, the variables and the kind of lines; PrepareSavedDocument loads these into a
 * report, after asking for the layout where the settings want that, and PrintSavedDocument sends
 * the report out. Template names are read from globals that the chooser changes, so a kind worked
 * out before the chooser ran is out of date afterwards.
 */
#include "kit/report/PrintDocument.h"

#include "core/posting/CommPrint.h"
#include "core/state/CommState.h"
#include "kit/report/PrinSele.h"
#include "kit/report/Report.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace DocPrint {

namespace {

QString orDefault(const QString& chosen, const char* fallback) {
    return chosen.isEmpty() ? QString::fromLatin1(fallback) : chosen;
}

// The stem "cfd" gives cfd.fr3 with the cost right and cfd2.fr3 without it, so both files must
// exist for each stem.
QString costVariant(const char* stem) {
    return QString::fromLatin1(stem) + (Comm::canSeeCost ? QStringLiteral(".fr3") : QStringLiteral("2.fr3"));
}

}  // namespace

// Upper and lower case count alike: "xs001" is taken as XS. Only CJ and XS carry a chooser kind,
// so the layout question can come up for these two alone. An unknown prefix gives no kind, which
// callers have to check.
std::optional<DocumentKind> KindOfNumber(const QString& number) {
    const QString prefix = number.left(2).toUpper();
    if (prefix == QLatin1String("CJ"))
        return DocumentKind{"CJ", "cgjh", orDefault(Comm::purchasePrintTemplate, "cgjh.fr3"), "cgjh"};
    if (prefix == QLatin1String("CT"))
        return DocumentKind{"CT", "cgth", orDefault(Comm::purchaseReturnPrintTemplate, "cgth.fr3"), {}};
    if (prefix == QLatin1String("XS"))
        return DocumentKind{"XS", "spxs", orDefault(Comm::salePrintTemplate, "spxs.fr3"), "spxs"};
    if (prefix == QLatin1String("XT"))
        return DocumentKind{"XT", "xsth", orDefault(Comm::saleReturnPrintTemplate, "xsth.fr3"), {}};
    if (prefix == QLatin1String("XH")) return DocumentKind{"XH", "xshh", QStringLiteral("xshh.fr3"), {}};
    if (prefix == QLatin1String("DB"))
        return DocumentKind{"DB", "kcdb", orDefault(Comm::transferPrintTemplate, "kcdbd.fr3"), {}};
    if (prefix == QLatin1String("PD")) return DocumentKind{"PD", "kcpd", QStringLiteral("kcpdd.fr3"), {}};
    if (prefix == QLatin1String("CF")) return DocumentKind{"CF", "spcf", costVariant("cfd"), {}};
    if (prefix == QLatin1String("KB")) return DocumentKind{"KB", "spkb", costVariant("kbd"), {}};
    if (prefix == QLatin1String("BS")) return DocumentKind{"BS", "spbs", costVariant("bsby"), {}};
    if (prefix == QLatin1String("BY")) return DocumentKind{"BY", "spby", costVariant("bsby"), {}};
    if (prefix == QLatin1String("RK")) return DocumentKind{"RK", "cgrk", QStringLiteral("cgrk.fr3"), {}};
    if (prefix == QLatin1String("CK")) return DocumentKind{"CK", "spck", QStringLiteral("spck.fr3"), {}};
    if (prefix == QLatin1String("JH") || prefix == QLatin1String("HH"))
        return DocumentKind{"khjh", "khjh", QStringLiteral("khjh.fr3"), {}};
    return std::nullopt;
}

// False has two causes: an unknown prefix, which shows no message, and a template that does not
// load, which shows the report's error.
bool PrepareSavedDocument(Report& report, const QString& number, bool askChooser) {
    std::optional<DocumentKind> kind = KindOfNumber(number);
    if (!kind) return false;
    const bool asks =
        (kind->chooserKind == QLatin1String("cgjh") && Comm::settings.choosePurchasePrintFormat()) ||
        (kind->chooserKind == QLatin1String("spxs") && Comm::settings.chooseSalePrintFormat());
    if (askChooser && asks) {
        {
            // The chooser reads argPrintKind while it is open, so the guard must live across Show;
            // the inner block ends it right after. How the form was closed is not looked at, so
            // cancelling goes on with the template then stored.
            Comm::ArgGuard args(Comm::argPrintKind, kind->chooserKind);
            Modal::Show(*F_PrinSele());
        }
        kind = KindOfNumber(number);  // the choice is in the template globals now
    }
    if (!report.loadTemplate(kind->templateName)) {
        Prompt::Info(report.error());
        return false;
    }
    Comm::SetPrintVariables(report.variables(), number, kind->variablesKind);
    report.setLines(Comm::BuildPrintLinesSql(number, kind->linesKind));
    // The lines were filled up to whole pages of this many rows: each page shows exactly that many.
    if (kind->linesKind == QLatin1String("XS")) report.setLinesPerPage(Comm::settings.saleFixedPrintLines());
    if (kind->linesKind == QLatin1String("CJ"))
        report.setLinesPerPage(Comm::settings.purchaseFixedPrintLines());
    return true;
}

bool PrintSavedDocument(const QString& number, Output output, int copies) {
    Report report;
    if (!PrepareSavedDocument(report, number)) return false;
    // The result is kept instead of returned from the switch, so that closeLines runs after a
    // failed print too. A preview counts as done.
    bool done = true;
    switch (output) {
        case Output::Preview:
            report.preview();
            break;
        case Output::Print:
            done = report.print(copies, false);
            break;
        case Output::PrintWithDialog:
            done = report.print(copies, true);
            break;
    }
    report.closeLines();
    return done;
}

}  // namespace DocPrint
