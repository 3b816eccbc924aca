#include "core/posting/GoodsClass.h"

#include <algorithm>
#include <vector>

#include "core/database/CommErrors.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/database/PYComm.h"

namespace Comm {

namespace {

constexpr int kRootKey = 1;
constexpr int kMarkerKey = -9999;  // S's key and its children's parent while the keys shift
constexpr int kMaxCodeLength = 16;

struct ClassRow {
    int id = 0;
    int key = 0;
    int pid = 0;
    QString sn;
    QString name;
    bool changed = false;
};

std::vector<ClassRow> loadClasses() {
    const DBO::Rows rows =
        DBO::OpenSelectSql(QStringLiteral("SELECT id, gc_key, gc_pid, gc_sn, gc_name FROM jxc_goodsclass "
                                          "ORDER BY id"));
    std::vector<ClassRow> out;
    out.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        out.push_back({rows.integer(i, QStringLiteral("id")), rows.integer(i, QStringLiteral("gc_key")),
                       rows.integer(i, QStringLiteral("gc_pid")), rows.text(i, QStringLiteral("gc_sn")),
                       rows.text(i, QStringLiteral("gc_name"))});
    return out;
}

ClassRow* byKey(std::vector<ClassRow>& rows, int key) {
    for (ClassRow& r : rows)
        if (r.key == key) return &r;
    return nullptr;
}

ClassRow& needKey(std::vector<ClassRow>& rows, int key) {
    ClassRow* r = byKey(rows, key);
    if (!r) throw Refusal(QStringLiteral("请选择类别！"));
    return *r;
}

const QString kLevelFull = QStringLiteral("该级类别已满，不能再添加！");

// The next code under the class with key `parentKey`: one above the highest code of that level below
// the parent's code (codes of one length are digit strings, so the text maximum is the numeric one).
QString nextChildCode(std::vector<ClassRow>& rows, int parentKey) {
    QString parentCode;
    int width = 4;
    if (parentKey != kRootKey) {
        parentCode = needKey(rows, parentKey).sn;
        width = parentCode.size() + 3;
    }
    QString highest;
    for (const ClassRow& r : rows)
        if (r.sn.size() == width && r.sn.startsWith(parentCode) && r.sn > highest) highest = r.sn;
    if (highest.isEmpty()) return parentKey == kRootKey ? QStringLiteral("1000") : parentCode + "100";
    QString next;
    if (parentKey == kRootKey)
        next = QString::number(highest.toLongLong() + 1);
    else
        next = highest.left(highest.size() - 3) + QString::number(highest.right(3).toInt() + 1);
    // 9999 under the root or 999 under a class: the next code would grow a digit and break the prefixes.
    if (next.size() != width) throw Refusal(kLevelFull);
    return next;
}

void writeClass(const ClassRow& r) {
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goodsclass SET gc_key = ?, gc_pid = ?, gc_sn = ? WHERE id = ?"),
        {r.key, r.pid, r.sn, r.id});
}

}  // namespace

QString NextGoodsClassCode(int gcKey) {
    std::vector<ClassRow> rows = loadClasses();
    return nextChildCode(rows, needKey(rows, gcKey).pid);
}

QString NextGoodsCode(const QString& prefix) {
    const QString highest = DBO::QueryValue(
        QStringLiteral(
            "SELECT MAX(g_sn) FROM jxc_goods WHERE %1 AND length(g_sn) = 8 AND substr(g_sn, 1, ?) = ?")
            .arg(DBO::Dialect::AllDigits(QStringLiteral("g_sn"))),
        {static_cast<int>(prefix.size()), prefix});
    if (!highest.isEmpty()) return QString::number(highest.toLongLong() + 1);
    QString padded = prefix;
    while (padded.size() < 9) padded += QLatin1Char('0');
    return padded.left(7) + QLatin1Char('1');
}

void AssignGoodsClassCodes(int gcKey) {
    Transaction tx;
    const QString code = NextGoodsClassCode(gcKey);
    const QString name =
        DBO::QueryValue(QStringLiteral("SELECT gc_name FROM jxc_goodsclass WHERE gc_key = ?"), {gcKey});
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_goodsclass SET gc_jm = ?, gc_sn = ?, gc_cid = ? WHERE gc_key = ?"),
        {PYComm::PinyinInitialsAnsi(name), code, gcKey, gcKey});
    tx.commit();
}

void RenameGoodsClass(int gcKey, const QString& name) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goodsclass SET gc_name = ?, gc_jm = ? WHERE gc_key = ?"),
                     {name, PYComm::PinyinInitialsAnsi(name), gcKey});
}

int AddGoodsClass(int parentKey, const QString& name) {
    Transaction tx;
    std::vector<ClassRow> rows = loadClasses();
    const ClassRow& parent = needKey(rows, parentKey);
    if (parent.sn.size() >= kMaxCodeLength)
        throw Refusal(QStringLiteral("该类别层数已到底层，不能添加下级类别！"));
    nextChildCode(rows, parentKey);  // refuses on a full level before anything is written
    int key = kRootKey;
    for (const ClassRow& r : rows) key = std::max(key, r.key);
    ++key;
    if (key > 10 && key % 10 == 0) ++key;
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_goodsclass (gc_key, gc_pid, gc_cid, gc_sn, gc_name, gc_jm) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {key, parentKey, key, QString(""), name, QString("")});
    AssignGoodsClassCodes(key);
    tx.commit();
    return key;
}

bool GoodsClassHasGoods(int gcKey) {
    const QString code =
        DBO::QueryValue(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_key = ?"), {gcKey});
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE substr(gc_sn, 1, ?) = ? LIMIT 1"),
                          {static_cast<int>(code.size()), code});
}

void DeleteGoodsClass(int gcKey) {
    Transaction tx;
    std::vector<ClassRow> rows = loadClasses();
    const ClassRow& c = needKey(rows, gcKey);
    if (c.pid == 0 || c.sn.isEmpty()) throw Refusal(QStringLiteral("请选择类别！"));
    if (GoodsClassHasGoods(gcKey)) throw Refusal(QStringLiteral("该类别下有商品信息，不能删除！"));
    // The sub-classes go with it: left behind they would hang under a missing parent.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_goodsclass WHERE substr(gc_sn, 1, ?) = ?"),
                     {static_cast<int>(c.sn.size()), c.sn});
    tx.commit();
}

void MoveGoodsClass(int sKey, int tKey, ClassMove mode) {
    Transaction tx;
    std::vector<ClassRow> rows = loadClasses();
    ClassRow& s = needKey(rows, sKey);
    ClassRow& t = needKey(rows, tKey);
    if (s.sn.isEmpty()) throw Refusal(QStringLiteral("请选择类别！"));
    if (t.sn == s.sn) throw Refusal(QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！"));
    if (t.sn.isEmpty() && mode != ClassMove::Child)
        throw Refusal(QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！"));
    if (t.sn.startsWith(s.sn)) throw Refusal(QStringLiteral("不能将类别移动到它自己的下级类别中！"));

    if (mode == ClassMove::Child) {
        // Into a class: the target's code length plus each moved code's own (the stricter rule).
        for (const ClassRow& r : rows)
            if (r.sn.startsWith(s.sn) && r.sn.size() + t.sn.size() > 15)
                throw Refusal(
                    QStringLiteral("类别‘%1’ 层数移动之后超过底层，不能移动到下级类别！").arg(r.name));
    } else {
        // Beside T: S takes a code one level below T's parent and its sub-tree keeps its depth under
        // S, so each moved code changes by the difference between S's new and old code lengths.
        const ClassRow* tParent = byKey(rows, t.pid);
        const qsizetype newLength = tParent && !tParent->sn.isEmpty() ? tParent->sn.size() + 3 : 4;
        for (const ClassRow& r : rows)
            if (r.sn.startsWith(s.sn) && r.sn.size() - s.sn.size() + newLength > kMaxCodeLength)
                throw Refusal(QStringLiteral("类别‘%1’ 层数移动之后超过底层，不能移动！").arg(r.name));
    }

    const QString oldCode = s.sn;
    if (mode == ClassMove::Child) {
        s.pid = t.key;
    } else {
        const bool sameParent = t.pid == s.pid;
        s.pid = t.pid;
        const int sk = s.key;
        const int tk = t.key;
        const bool after = mode == ClassMove::After;
        int low, high, step, newKey;  // rows with low <= key <= high shift by step
        if (sk < tk) {
            low = sk + 1;
            high = after ? tk : tk - 1;
            step = -1;
            newKey = after ? tk : tk - 1;
        } else {
            low = after ? tk + 1 : tk;
            high = sk - 1;
            step = 1;
            newKey = after ? tk + 1 : tk;
        }
        s.key = kMarkerKey;
        for (ClassRow& r : rows)
            if (r.pid == sk) r.pid = kMarkerKey;
        std::vector<ClassRow*> walk;
        for (ClassRow& r : rows)
            if (&r != &s && r.key >= low && r.key <= high) walk.push_back(&r);
        // Walking towards the freed key means a shifted key never meets one still to shift.
        std::stable_sort(walk.begin(), walk.end(), [step](const ClassRow* a, const ClassRow* b) {
            if (a->key != b->key) return step < 0 ? a->key < b->key : a->key > b->key;
            return a->pid < b->pid;
        });
        for (ClassRow* r : walk) {
            const int old = r->key;
            r->key += step;
            r->changed = true;
            for (ClassRow& c : rows)
                if (c.pid == old && &c != r) {
                    c.pid = r->key;
                    c.changed = true;
                }
        }
        s.key = newKey;
        for (ClassRow& r : rows)
            if (r.pid == kMarkerKey) {
                r.pid = newKey;
                r.changed = true;
            }
        if (sameParent) t.pid = s.pid;
    }
    s.changed = true;

    // Recode: every class under the old code takes the new one in its place; goods follow their class.
    const QString newCode = nextChildCode(rows, s.pid);
    std::vector<std::pair<QString, QString>> recoded;
    for (ClassRow& r : rows)
        if (r.sn.startsWith(oldCode)) {
            const QString code = newCode + r.sn.mid(oldCode.size());
            recoded.emplace_back(r.sn, code);
            r.sn = code;
            r.changed = true;
        }

    for (const ClassRow& r : rows)
        if (r.changed) writeClass(r);
    for (const auto& [from, to] : recoded)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET gc_sn = ? WHERE gc_sn = ?"), {to, from});
    tx.commit();
}

}  // namespace Comm
