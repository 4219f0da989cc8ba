#include "scan/DockerOutput.h"

#include "kit/Sandbox.h"

namespace {

TEST(DockerOutput, TakesHostFoldersFromMounts)
{
    const QByteArray shop(64, 'a');
    const QByteArray bare(64, 'b');
    const QByteArray projects(64, 'c');
    // Its working folder lies in a volume, which shows no folder of the host.
    const QByteArray volume(64, 'd');
    const auto mounts = parseContainerMounts(
        R"({"id":")" + shop + R"(","mounts":[{"Type":"bind","Source":"/host_mnt/Users/ada/shop"},)"
        + R"({"Type":"volume","Source":"/var/lib/docker/volumes/data"},{"Type":"tmpfs"}]})" + '\n' + R"({"id":")" + bare
        + R"(","workdir":"/srv","mounts":null})" + '\n' + R"({"id":")" + projects
        + R"(","workdir":"/src/shop-cart/web","mounts":[{"Type":"bind","Source":"/home/ada","Destination":"/"},)"
        + R"({"Type":"bind","Source":"/home/ada/projects","Destination":"/src"},)"
        + R"({"Type":"volume","Source":"/var/lib/docker/volumes/cache","Destination":"/src/shop-cart/web/cache"}]})"
        + '\n' + R"({"id":")" + volume + R"(","workdir":"/src/shop-cart/web","mounts":[)"
        + R"({"Type":"bind","Source":"/home/ada/projects","Destination":"/src"},)"
        + R"({"Type":"volume","Source":"/var/lib/docker/volumes/src","Destination":"/src/shop-cart"}]})");

    EXPECT_EQ(mounts,
              (QHash<QString, ContainerMounts>{
                  {QString::fromLatin1(shop), {{u"/Users/ada/shop"_s}}},
                  {QString::fromLatin1(bare), {}},
                  {QString::fromLatin1(projects),
                   {{u"/home/ada"_s, u"/home/ada/projects"_s}, u"/home/ada/projects/shop-cart/web"_s}},
                  {QString::fromLatin1(volume), {{u"/home/ada/projects"_s}}},
              }));
}

TEST(DockerOutput, KnowsTheFolderThatANamedVolumeIsBoundTo)
{
    const QString id(64, u'a');
    const auto mounts = parseContainerMounts(
        R"({"id":")" + id.toLatin1() + R"(","mounts":[{"Type":"volume","Name":"shop_src","Source":"/var/lib/docker/)"
        + R"(volumes/shop_src/_data","Destination":"/src"},{"Type":"volume","Source":"/var/lib/docker/volumes/x"}]})");
    EXPECT_EQ(mounts.value().value(id).volumes, QStringList{u"shop_src"_s});

    EXPECT_EQ(parseBoundVolumes(R"({"name":"shop_src","options":{"type":"none","o":"bind","device":"/home/ada/shop"}}
{"name":"deep","options":{"type":"none","o":"rbind,ro","device":"/home/ada/deep"}}
{"name":"relative","options":{"type":"none","o":"bind","device":"shop"}}
{"name":"disk","options":{"type":"ext4","device":"/dev/sdb1"}}
{"name":"own","options":null})"),
              (QHash<QString, QString>{{u"shop_src"_s, u"/home/ada/shop"_s}, {u"deep"_s, u"/home/ada/deep"_s}}));
    EXPECT_FALSE(parseBoundVolumes("Error: no such volume"));
}

TEST(DockerOutput, ReadsUsageInAnyUnitAndLeavesOutWhatHasNoFigures)
{
    const auto stats = parseContainerStats(R"({"ID":"a","CPUPerc":"150.25%","MemUsage":"1.5GiB / 8GiB"}
{"ID":"b","CPUPerc":"0.00%","MemUsage":"12kB / 8GB"}
{"ID":"starting","CPUPerc":"--","MemUsage":"-- / --"}
{"ID":"absurd","CPUPerc":"1%","MemUsage":"1e300TiB / 1B"})");

    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->size(), 2);
    EXPECT_EQ(stats->value(u"a"_s).cpuPercent, 150.25);
    EXPECT_EQ(stats->value(u"a"_s).residentMemoryBytes, quint64(3) << 29);
    EXPECT_EQ(stats->value(u"b"_s).residentMemoryBytes, 12'000);
}

TEST(DockerOutput, RefusesAnythingElse)
{
    for (const char *output : {"CONTAINER ID   IMAGE", "{}", "[]", R"({"id":"--all","mounts":[]})", "\xff"}) {
        EXPECT_FALSE(parseContainerList(output)) << output;
        EXPECT_FALSE(parseContainerMounts(output)) << output;
        EXPECT_FALSE(parseContainerStats(output)) << output;
    }
}

} // namespace
