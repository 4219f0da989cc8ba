#include "model/Wording.h"

#include "base/Literals.h"
#include "base/Text.h"

#include <atomic>

namespace {

std::atomic<bool> isPlain = false;

} // namespace

bool Wording::current()
{
    return isPlain;
}

void Wording::setCurrent(bool plain)
{
    isPlain = plain;
}

QString Wording::worktree()
{
    return pick(u"worktree"_s, u"project copy"_s);
}

QString Wording::worktrees(qsizetype count)
{
    return current() ? counted(count, u"project copy"_s, u"project copies"_s) : counted(count, u"worktree"_s);
}

QString Wording::pick(const QString &usual, const QString &plain)
{
    return current() ? plain : usual;
}
