#include "disk/insight/DockerDiskUsage.h"

#include "kit/DockerEngine.h"
#include "kit/TestFiles.h"

#include <QFile>

using Category = DockerDiskUsage::Category;
using testing::ElementsAre;

TEST(DockerDiskUsage, ASizeThatIsNoByteCountIsNotConverted)
{
    const std::pair<QByteArray, quint64> sizes[] = {
        {"2.4GB", 2'400'000'000},
        {"1.2GB (50%)", 1'200'000'000},
        {"1.005kB", 1004},
        {"7B", 7},
        {"N/A", 0},
        {"12.5KB", 0},
        {"2MiB", 0},
        {"-5GB", 0},
        {"infB", 0},
        {"nanGB", 0},
        {"1e300TB", 0},
        {"18446744073709551616B", 0},
    };
    for (const auto &[text, bytes] : sizes) {
        EXPECT_THAT(DockerDiskUsage::parseSystemDF("noise\n\n{}\n"
                                                   R"({"Type":"Images","TotalCount":"5","Active":3,"Size":")"
                                                   + text + "\"}\n"),
                    ElementsAre(Category{u"Images"_s, 5, 3, bytes, 0}))
            << text.constData();
    }
}

TEST(DockerDiskUsage, TheDiskImageIsReadEvenWhenTheDaemonIsSilent)
{
    const Host host = macHost({{{Tool::docker, {Sandbox::root() + u"/bin/docker"_s}}}});
    EXPECT_FALSE(DockerDiskUsage::read(host, DockerDiskUsage::DataFolder::skip));

    script(u"docker"_s, R"(echo '{"Type":"Images"}'; exit 1)");
    const QString machines = Sandbox::home() + u"/Library/Containers/com.docker.docker/Data/vms"_s;
    writeFile(machines + u"/1/data/Docker.raw"_s);
    const QString image = writeFile(machines + u"/0/data/Docker.raw"_s, QByteArray(50'000, 'x'));
    QFile::resize(image, 1'000'000'000);
    const auto usage = DockerDiskUsage::read(host, DockerDiskUsage::DataFolder::measure).value();

    EXPECT_FALSE(usage.daemonAnswered);
    EXPECT_TRUE(usage.categories.isEmpty());
    EXPECT_EQ(usage.diskImagePath, image);
    EXPECT_GT(usage.dataFolderOnDiskBytes, usage.diskImageOnDiskBytes);
    EXPECT_EQ(usage.diskImageApparentBytes, 1'000'000'000);
    EXPECT_THAT(usage.diskImageOnDiskBytes.value(), testing::AllOf(testing::Gt(0), testing::Lt(1'000'000)));
}

TEST(DockerDiskUsage, ARealEngineSaysWhatItCouldReclaim)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);

    const auto usage = DockerDiskUsage::read(linuxHost(), DockerDiskUsage::DataFolder::measure).value();

    EXPECT_TRUE(usage.daemonAnswered);
    EXPECT_THAT(usage.categories,
                testing::Contains(testing::FieldsAre(u"Images"_s, 1, 0, testing::Gt(500'000), testing::_)));
    EXPECT_GT(usage.reclaimableBytes(), 500'000);
    EXPECT_FALSE(usage.dataFolderOnDiskBytes);
}
