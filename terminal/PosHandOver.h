#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

class Report;

// The count of a cashier's shift and its hand-over row, without the window.
namespace PosHandOver {

// A figure of the count: the name of its label (and of the slip's variable), its caption and the
// jxc_poshb column that stores it.
struct Figure {
    const char* label;
    const char* caption;
    const char* column;
};

// Sales, returns and cash movements first, then the member top-ups, then the amount to hand over.
inline constexpr Figure kFigures[] = {
    {"czk", "储值卡额：", "jb_czkje"},  {"xj", "现金金额：", "jb_xjje"},
    {"yhk", "信用卡额：", "jb_yhkje"},  {"djq", "代金券额：", "jb_djqje"},
    {"wx", "微信金额：", "jb_wxje"},    {"zfb", "支付宝：", "jb_zfbje"},
    {"xsje", "销售金额：", "jb_xsje"},  {"mlje", "抹零金额：", "jb_mlje"},
    {"zlje", "找零金额：", "jb_zlje"},  {"thje", "退货金额：", "jb_thje"},
    {"rkje", "入款金额：", "jb_rkje"},  {"ckje", "已出款额：", "jb_ckje"},
    {"xj2", "现金金额：", "jb_xjje2"},  {"yhk2", "信用卡额：", "jb_yhkje2"},
    {"wx2", "微信金额：", "jb_wxje2"},  {"zfb2", "支付宝：", "jb_zfbje2"},
    {"xsje2", "充值金额：", "jb_xfje"}, {"zlje2", "找零金额：", "jb_zlje2"},
    {"yjje", "应交款额：", "jb_yjje"},
};
inline constexpr int kFirstTopUp = 12;
inline constexpr int kDue = 18;

// The figures by the names of their labels (xj, czk, ... zlje2), each as shortest decimal text, "0"
// when nothing counts; yjje is the amount to hand over.
using Figures = QMap<QString, QString>;
// Every figure's label name, in the order of the window.
const QStringList& FigureNames();

// The cashier's sales, till returns, cash in and out and member top-ups whose date text lies between
// `from` ("yyyy-MM-dd": the whole start day counts) and `end` ("yyyy-MM-dd HH:mm:ss"), after the end of
// the cashier's last hand-over in that time when there is one. Top-ups count the money taken, not the
// gifts credited. Returns lower the amount to hand over: I + (T + S - O) + M.
Figures Recount(const QString& cashier, const QString& from, const QString& end);

struct Row {
    QString begin, end;  // "yyyy-MM-dd HH:mm:ss"
    QString cashier;
    Figures figures;
    double handedOver = 0;
    QString note;
};
// Appends the jxc_poshb row and returns its id.
qint64 Store(const Row& row);

// The slip of jxc_poshb row `id`: jbxp58.fr3 on 58 mm paper, else jbxp.fr3; previewed or printed once
// as the receipt settings say. A missing template prints nothing, silently.
void PrintSlip(Report& report, qint64 id);

}  // namespace PosHandOver
