#include "base/Text.h"

#include "kit/Sandbox.h"

namespace {

TEST(NaturalOrder, ReadsNumbersAsNumbersAndNeverCallsTwoNamesEqual)
{
    const QStringList ordered =
        u"2 10 App app app-1 app02 app2 APP3 app10 app10b app99999999999999999999 apple Zoo"_s.split(u' ');
    for (qsizetype left = 0; left < ordered.size(); ++left) {
        for (qsizetype right = 0; right < ordered.size(); ++right)
            EXPECT_EQ(naturalLess(ordered[left], ordered[right]), left < right)
                << ordered[left] << ' ' << ordered[right];
    }
}

} // namespace
