#pragma once
// The sales shop the picker benchmarks share: goods, three warehouses keeping two goods in three, and
// audited sales of ten lines each spread over the members.
#include <QString>

namespace SalesShop {

struct Shape {
    int goods = 50000;
    int members = 2000;
    int lines = 1000000;
    // Only the first `othersSales` sales of the other members are kept (-1: all); `member`'s own all.
    int othersSales = -1;
    int member = 123;  // the member 300000 + member
};

constexpr int kLinesPerSale = 10;

// Fills the shop; run inside BenchShop's fill.
void Fill(const Shape& shape);

// The member's number as the documents hold it.
inline QString MemberSn(const Shape& shape) { return QString::number(300000 + shape.member); }

}  // namespace SalesShop
