#include "core/posting/CommInUse.h"

#include "core/database/DBO.h"

namespace Comm {

namespace {

// One table that can name the record: the column holding its number, the number shown for a hit and
// a further condition (SQL text of the code's own; the number is the one bound value).
struct Probe {
    const char* table;
    const char* column;
    const char* number;
    const char* also = nullptr;
};

std::optional<Use> firstHit(const std::initializer_list<Probe>& probes, const QString& sn) {
    for (const Probe& p : probes) {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(QLatin1String(p.number), QLatin1String(p.table), QLatin1String(p.column));
        if (p.also) sql += QStringLiteral(" AND ") + QString::fromUtf8(p.also);
        const DBO::Rows r = DBO::OpenSelectSql(sql + QStringLiteral(" ORDER BY id LIMIT 1"), {sn});
        if (!r.isEmpty()) return Use{QLatin1String(p.table), r.text(0, r.fields.first())};
    }
    return std::nullopt;
}

// Opening-stock rows belong to the goods; every other ledger row is business.
const char* const kNotOpening = "COALESCE(gl_flag, '') <> 'qc'";
// A supplier's opening payable registration and its payments go with it; anything else is business.
const char* const kSupplierBusiness =
    "k_type = 'ghs' AND COALESCE(k_djlx, '') <> 'FK' AND COALESCE(k_djtxt, '') <> '期初应付款'";

}  // namespace

std::optional<Use> GoodsInUse(const QString& gsn) {
    return firstHit(
        {
            {"jxc_jhsp", "g_sn", "j_sn"},      // purchase receipts
            {"jxc_lsxssp", "g_sn", "gl_djh"},  // sales
            {"jxc_goodslist", "g_sn", "gl_djh", kNotOpening},
            {"jxc_thsp", "g_sn", "gl_djh"},     // purchase returns
            {"jxc_rksp", "g_sn", "gl_djh"},     // goods receipts
            {"jxc_xsthsp", "g_sn", "gl_djh"},   // customer returns
            {"jxc_cksp", "g_sn", "gl_djh"},     // goods issues
            {"jxc_posxssp", "g_sn", "gl_djh"},  // till sales
            {"jxc_posthsp", "g_sn", "gl_djh"},  // till returns
            {"jxc_dbsp", "g_sn", "gl_djh"},     // transfers
            {"jxc_kcpdsp", "g_sn", "gl_djh"},   // counts
            {"jxc_bssp", "g_sn", "gl_djh"},     // losses
            {"jxc_bysp", "g_sn", "gl_djh"},     // overflows
            {"jxc_cfd", "g_sn", "gl_djh"},      // splitting
            {"jxc_cfsp", "g_sn", "gl_djh"},
            {"jxc_kbd", "g_sn", "gl_djh"},  // bundling
            {"jxc_kbsp", "g_sn", "gl_djh"},
            {"jxc_shsp", "g_sn", "gl_djh"},
            {"jxc_hyxssp", "g_sn", "gl_djh"},
            {"jxc_dhzp", "g_sn", "gl_djh"},  // points exchanged for gifts
            {"jxc_khjhsp", "g_sn", "gl_djh"},
            {"jxc_jhgl", "g_sn", "gl_djh"},
            {"jxc_rjsp", "g_sn", "gl_djh"},
            {"jxc_hycsjl", "g_sn", "gl_djh"},  // count cards bought
            {"jxc_hycs", "g_sn", "hy_sn"},     // count-card times a member holds
            {"jxc_hyzp", "g_sn", "hy_sn"},     // gifts members took
            // Picked but not yet saved (a counter's basket, a picker's lines): the operator's name.
            {"jxc_tempspxf", "g_sn", "a_name"},
        },
        gsn);
}

std::optional<Use> SupplierInUse(const QString& ghsSn) {
    return firstHit(
        {
            {"jxc_jhd", "ghs_sn", "j_sn"},
            {"jxc_thd", "ghs_sn", "gl_djh"},
            {"jxc_rkd", "ghs_sn", "gl_djh"},
            {"jxc_shdj", "ghs_sn", "gl_djh"},
            {"jxc_lsxssp", "ghs_sn", "gl_djh"},
            {"jxc_goodslist", "ghs_sn", "gl_djh"},
            {"jxc_ysyfk_dj", "k_ghskh", "gl_djh", kSupplierBusiness},
            {"jxc_ysyfk", "k_ghskh", "gl_djh", kSupplierBusiness},
            {"jxc_fpdjb", "fp_ghskh", "gl_djh", "fp_type = 'ghs'"},
            {"jxc_xjyh", "ghs_sn", "gl_djh", "substr(gl_djh, 1, 2) <> 'FK'"},
            {"jxc_ghsfk", "ghs_sn", "gl_djh"},
            {"jxc_goods", "ghs_sn", "g_sn"},  // the goods' default supplier: asked last
        },
        ghsSn);
}

std::optional<Use> CustomerInUse(const QString& khSn) {
    return firstHit(
        {
            {"jxc_lsxsd", "kh_sn", "gl_djh"},
            {"jxc_posxsd", "kh_sn", "gl_djh"},
            {"jxc_xsthd", "kh_sn", "gl_djh"},
            {"jxc_posthd", "kh_sn", "gl_djh"},
            {"jxc_ckd", "kh_sn", "gl_djh"},
            {"jxc_khjh", "kh_sn", "gl_djh"},
            {"jxc_jhgl", "kh_sn", "gl_djh"},
            {"jxc_ysyfk_dj", "k_ghskh", "gl_djh", "k_type = 'kh'"},
            {"jxc_ysyfk", "k_ghskh", "gl_djh", "k_type = 'kh'"},
            {"jxc_fpdjb", "fp_ghskh", "gl_djh", "fp_type = 'kh'"},
            {"jxc_khfk", "kh_sn", "gl_djh"},
        },
        khSn);
}

void DeleteGoodsRows(const QString& gsn) {
    for (const char* table :
         {"jxc_goods", "jxc_goodslist", "jxc_kcsp", "jxc_dxdz", "jxc_tm", "jxc_goodsprice", "jxc_goodsremind",
          "jxc_tx", "jxc_ghsbj", "jxc_khbj", "jxc_sptjb", "jxc_tkc"})
        DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE g_sn = ?").arg(QLatin1String(table)), {gsn});
}

}  // namespace Comm
