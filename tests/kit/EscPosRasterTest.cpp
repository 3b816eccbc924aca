/*
 * Builds a receipt from a report file written on the spot, renders it as a two-copy ESC/POS job
 * and reads the bytes back as a printer would. The fixture turns a paper width into a prepared
 * report, and the test hands that with the matching dot width to the raster code. A single offset
 * then runs through the byte string and must land exactly on its end, so a stray or missing byte
 * fails the test.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "kit/report/EscPosRaster.h"
#include "kit/report/Report.h"
#include "tests/kit/KitFixture.h"

namespace {

// A receipt of one line of large text on paper `width` mm wide and 40 mm long (more rows than one band).
class EscPosRasterTest : public KitFixture {
protected:
    ReportModel::PreparedReport receipt(int width) {
        const QString path = home() + QStringLiteral("/tiny.fr3");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"t\">\n"
                    "<page width=\"%1\" height=\"40\" left=\"0\" top=\"0\" right=\"0\" bottom=\"0\"/>\n"
                    "<band type=\"reportTitle\" height=\"20\"><text x=\"0\" y=\"0\" w=\"%1\" h=\"20\" "
                    "size=\"40\" bold=\"1\">[bt1]</text></band>\n</report>\n")
                    .arg(width)
                    .toUtf8());
        f.close();
        Report report;
        EXPECT_TRUE(report.loadFromFile(path));
        report.setVariable(QStringLiteral("bt1"), QStringLiteral("小票"));
        return report.prepare();
    }
};

TEST_F(EscPosRasterTest, EachCopyIsRasterBandsOfThePrintWidthThenAFeedAndACut) {
    const struct { int paper, dots; } cases[] = {{58, EscPosRaster::kDots58}, {80, EscPosRaster::kDots80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        const QByteArray job = EscPosRaster::Job(receipt(c.paper), c.dots, 2);
        const int bytesPerRow = c.dots / 8;
        // The 40 mm length at the paper's dots per mm, rounded to the nearest row: 384 dots on 58
        // mm, for instance, would give 264.8, so 265 rows.
        const int rows = int(40.0 * c.dots / c.paper + 0.5);
        // Walk the job: initialise, raster bands of at most 255 rows, feed, cut; twice.
        int at = 0;
        int black = 0;
        for (int copy = 0; copy < 2; ++copy) {
            // The explicit length matters in the literals below, whose zero bytes would otherwise
            // end the string early.
            ASSERT_EQ(job.mid(at, 2), QByteArray("\x1b\x40", 2));
            at += 2;
            int seen = 0;
            while (job.mid(at, 4) == QByteArray("\x1d\x76\x30\x00", 4)) {
                // Width in bytes and height in rows follow the four command bytes, low byte first.
                // Without uchar, a byte above 127 could turn negative and spoil the sum.
                const int x = uchar(job[at + 4]) | uchar(job[at + 5]) << 8;
                const int y = uchar(job[at + 6]) | uchar(job[at + 7]) << 8;
                EXPECT_EQ(x, bytesPerRow);
                EXPECT_LE(y, 255);
                for (int i = 0; i < x * y; ++i)
                    if (job[at + 8 + i]) ++black;
                at += 8 + x * y;
                seen += y;
            }
            EXPECT_EQ(seen, rows);
            ASSERT_EQ(job.mid(at, 7), QByteArray("\x1b\x64\x04\x1d\x56\x42\x00", 7));
            at += 7;
        }
        EXPECT_EQ(at, job.size());
        EXPECT_GT(black, 0) << "the text is printed";
    }
}

}  // namespace
