/*
 * Runs the till's receipt printing against both of its outputs and reads back what came out. One
 * test maps the receipt printer to a plain file and inspects the printer commands written there;
 * the other captures the driver's print jobs and then switches to the preview. Both start from the
 * sale saved in SetUp() and steer PrintPosReceipt() through columns of jxc_posprint, so each
 * update has to run before the print call it is meant for.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "kit/report/Report.h"
#include "terminal/PosCheckout.h"
#include "terminal/PosComm.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

// A till sale of a cup and a free tea, 30 in cash and 50 by WeChat.
class PrintPosReceiptTest : public CheckoutFixture {
protected:
    void SetUp() override {
        CheckoutFixture::SetUp();
        Report::installShippedTemplates();
        line("G1", 1, 80);
        // The second line is the gift: its 15 stays out of the amount due, so the two tenders of
        // 30 and 50 settle the 80 exactly.
        line("G2", 1, 15, kSale, "admin", true);
        PosCheckout::Sale s = cardMemberSale("80");
        s.tender[PosTender::Cash] = 30;
        s.tender[PosTender::WeChat] = 50;
        PosCheckout::Save(s);
        exec("UPDATE jxc_posprint SET pp_bzxx = 0, pp_bt1 = '青禾茶庄'");
    }
    // Print capture is static state of Report, so it is reset here or it would carry over into the
    // next test.
    void TearDown() override {
        Report::capturePrintsInto({});
        CheckoutFixture::TearDown();
    }
    QString deviceFile() {
        const QString path = home() + QStringLiteral("/lp0");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(PrintPosReceiptTest, ADeviceFileGetsRasterImagesOfThePaperWidthAndACutPerCopy) {
    const QString lp0 = deviceFile();
    mapDevice("ReceiptPrinter", lp0);
    // A raster row packs eight dots into a byte: 48 bytes make 384 dots, 72 make 576.
    const struct {
        const char* kd;
        int bytesPerRow;
    } cases[] = {{"0", 48}, {"1", 72}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kd);
        exec("UPDATE jxc_posprint SET pp_kd = ?", {QString::fromLatin1(c.kd)});
        // Emptying the file keeps the previous width's bytes out of this pass's count and prefix
        // checks.
        QFile(lp0).resize(0);
        Report report;
        PosComm::PrintPosReceipt(report, kSale, 2);
        const QByteArray job = bytes(lp0);
        // The explicit lengths matter because the sequences contain a zero byte, at which a plain
        // C string would end. ASSERT stops the test before the header bytes of a missing job are
        // indexed.
        ASSERT_TRUE(job.startsWith(QByteArray("\x1b\x40\x1d\x76\x30\x00", 6)));
        // The row width is stored low byte first, and uchar keeps a byte above 127 from turning
        // negative.
        EXPECT_EQ(uchar(job[6]) | uchar(job[7]) << 8, c.bytesPerRow);
        EXPECT_EQ(job.count(QByteArray("\x1d\x56\x42\x00", 4)), 2);
        EXPECT_TRUE(job.endsWith(QByteArray("\x1b\x64\x04\x1d\x56\x42\x00", 7)));
        // What the raster shows is the receipt's content.
        const QString text = report.prepare().plainText();
        for (const char* s : {"青禾茶庄", "联合结账", "红茶(赠品)", "张三"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    }
    // No copies, nothing sent.
    QFile(lp0).resize(0);
    Report report;
    PosComm::PrintPosReceipt(report, kSale, 0);
    EXPECT_TRUE(bytes(lp0).isEmpty());
}

TEST_F(PrintPosReceiptTest, APrinterWithADriverPrintsTheCopiesAndAPreviewShowsOnce) {
    Report::capturePrintsInto(home());
    exec("UPDATE jxc_posprint SET pp_kd = '0'");
    Report report;
    PosComm::PrintPosReceipt(report, kSale, 3);
    // Three copies are one job with a copy count, unlike the device file, where each copy ends in
    // its own cut.
    ASSERT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(Report::printJobs()[0].copies, 3);
    EXPECT_EQ(Report::printJobs()[0].title, QStringLiteral("POS小票(58)"));
    exec("UPDATE jxc_posprint SET pp_bzxx = 1");
    // The answer to the preview has to be registered before the call that opens it. The job count
    // staying at 1 below shows that previewing printed nothing.
    ui->modal("dlgPrintPreview", [](QDialog&) { return 0; });
    PosComm::PrintPosReceipt(report, kSale, 3);
    EXPECT_TRUE(ui->finished());
    EXPECT_EQ(Report::printJobs().size(), 1u);
    EXPECT_EQ(report.variables().value("sfje"), QStringLiteral("80"));
    EXPECT_EQ(report.variables().value("zffs"), QStringLiteral("联合结账"));
}

}  // namespace
