#include "base/Json.h"

#include "kit/Sandbox.h"

namespace {

std::optional<QList<quint64>> sizesIn(const QByteArray &bytes)
{
    return decodeJson(bytes, [](JsonReader &json) {
        json.optional<int>(u"version");
        json.optionalReferenceTime(u"at");
        return json.requiredList(u"items", [](JsonReader &item) { return item.required<quint64>(u"size"); });
    });
}

TEST(JsonReader, KeepsLargeNumbersExactAndTakesNullAsAbsent)
{
    EXPECT_EQ(sizesIn(R"({"items":[{"size":9007199254740993},{"size":2.0}],"version":null,"other":1})"),
              (QList<quint64>{9007199254740993, 2}));
}

TEST(JsonReader, OneWrongValueSpoilsTheDocument)
{
    for (const char *bytes : {"", "[]", "{}", R"({"items":[1]})", R"({"items":[{}]})", R"({"items":[{"size":-1}]})",
                              R"({"items":[{"size":1.5}]})", R"({"items":[{"size":"1"}]})",
                              R"({"items":[],"version":2147483648})", R"({"items":[],"at":1e300})"})
        EXPECT_EQ(sizesIn(bytes), std::nullopt) << bytes;
}

} // namespace
