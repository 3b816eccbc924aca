#pragma once
// The member side the sales and customer return windows share: the member list of their lookup panel,
// the party settings of their kind, and the member's print variables.
#include <QString>

struct DocumentKind;
namespace Comm {
class PrintVariables;
}

namespace Sales {

// Which members a document may name: every active member with an unexpired card, or only those of a
// level open to wholesale.
enum class Members { Active, Wholesale };

// The kind's party: members (jxc_hyxx, kh_sn in the header) found by name, short code, number or card
// number in the list `members`, captioned `caption`; no member is added or changed from the window.
void FillMemberParty(DocumentKind& k, const QString& caption, Members members);

// "hybh", "hyname", "hyzje", "hyzhje" of the member; `pointsAndPhone` adds "hyjf" and "hytele".
void SetMemberPrintVariables(Comm::PrintVariables& v, const QString& memberSn, bool pointsAndPhone);

}  // namespace Sales
