#pragma once
// The goods class tree and goods codes: class codes (four digits under the root, the parent's code
// plus three digits deeper), automatic goods codes under a class number, and the class maintenance
// the class trees offer (add, rename, delete, move). Classes are addressed by their gc_key; rows are
// written by id. Every write is one transaction; refusals throw Comm::Refusal before the first write.
#include <QString>

namespace Comm {

// The code a class with this gc_key gets under its present parent (the row must be stored).
// Refuses with "该级类别已满，不能再添加！" when the level's code range is used up.
QString NextGoodsClassCode(int gcKey);
// The next automatic goods code (eight characters normally) under a class number.
QString NextGoodsCode(const QString& prefix);
// Completes a class row just added: short code, class code, class number (= its gc_key).
void AssignGoodsClassCodes(int gcKey);
// Sets the class's name and its short code (pinyin initials).
void RenameGoodsClass(int gcKey, const QString& name);

// Adds a class "新类别" (or `name`) under the parent and returns its gc_key. A new class never keeps a
// key 20, 30, 40 ...: it takes the key after it. Refuses at the bottom level and on a full level.
int AddGoodsClass(int parentKey, const QString& name = QStringLiteral("新类别"));
// Deletes a class (the root never) with its sub-classes; refuses while any goods lie under it.
void DeleteGoodsClass(int gcKey);
// Whether goods lie in the class or its sub-classes (prefix match on the goods' class code).
bool GoodsClassHasGoods(int gcKey);

// Moves class S relative to target T: 0 makes S a child of T, 1 puts it right after T, 2 right
// before T. S and its sub-tree get fresh codes and their goods follow; keys shift to keep the order.
enum class ClassMove { Child = 0, After = 1, Before = 2 };
void MoveGoodsClass(int sKey, int tKey, ClassMove mode);

}  // namespace Comm
