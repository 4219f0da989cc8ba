#include "Fuzzer.h"
#include "scan/CommitGraph.h"
#include "scan/GitStatus.h"
#include "scan/Reflog.h"
#include "scan/WorktreeList.h"

void fuzz(const QByteArray &input)
{
    // Only no output at all may read as "clean".
    const auto entries = classifyPorcelain(input);
    require(!entries || entries->isEmpty() == input.isEmpty());

    parseWorktreeList(input, '\0');
    parseWorktreeList(input, '\n');
    parseReflog(input);
    if (const auto graph = CommitGraph::parse(input))
        graph->historyOf(QString::fromLatin1(input.left(input.indexOf(' '))));
}
