#include "update/StartCheck.h"

#include "base/Literals.h"
#include "base/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QVersionNumber>

#include <memory>

namespace {

constexpr auto longestStart = 30s;
/// An answer to "initialize" takes a kilobyte.
constexpr qsizetype longestAnswer = 64 * 1024;
constexpr QByteArrayView introduction =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
    R"("clientInfo":{"name":"tessarune-update","version":"1"}}})"
    "\n";

Failure<QString> refusal(const QString &why)
{
    return {u"The new version %1, so it was not installed."_s.arg(why)};
}

Result<> judge(const QByteArray &line, const QString &version)
{
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    const QJsonValue told = answer[u"result"][u"serverInfo"][u"version"];
    if (answer[u"id"].toInt() != 1 || !told.isString())
        return refusal(u"did not answer as Velk Zeduv does"_s);
    const QVersionNumber number = QVersionNumber::fromString(told.toString()).normalized();
    if (told.toString() != version && (number.isNull() || number != QVersionNumber::fromString(version).normalized()))
        return refusal(u"calls itself %1, not %2"_s.arg(told.toString(), version));
    return {};
}

} // namespace

void checkThatItStarts(const QString &executable, const QString &version, QObject *context,
                       std::function<void(const Result<> &)> done)
{
    auto *process = new QProcess(context);
    auto *deadline = new QTimer(process);
    auto output = std::make_shared<QByteArray>();
    // The answer is judged once the process has ended, so that none outlives the check.
    auto conclude = [done = std::move(done), context = QPointer(context)](const Result<> &result) mutable {
        if (auto once = std::exchange(done, nullptr); once && context)
            once(result);
    };
    auto decide = std::make_shared<decltype(conclude)>(std::move(conclude));

    process->setProgram(executable);
    process->setArguments({u"mcp"_s});
    process->setWorkingDirectory(parentPath(executable));
    process->setStandardErrorFile(QProcess::nullDevice());
    deadline->setSingleShot(true);
    deadline->callOnTimeout(process, [process, decide] {
        (*decide)(refusal(u"did not answer and stop within %1 s"_s.arg(longestStart.count())));
        process->kill();
    });
    QObject::connect(process, &QProcess::started, process, [process] {
        process->write(introduction.data(), introduction.size());
        process->closeWriteChannel();
    });
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process, output, decide] {
        *output += process->readAllStandardOutput();
        if (output->size() > longestAnswer) {
            (*decide)(refusal(u"did not answer as Velk Zeduv does"_s));
            process->kill();
        }
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, decide](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            (*decide)(refusal(u"could not be started (%1)"_s.arg(process->errorString())));
            process->deleteLater();
        }
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, output, decide, version](int status, QProcess::ExitStatus how) {
                         *output += process->readAllStandardOutput();
                         if (output->contains('\n'))
                             (*decide)(judge(output->left(output->indexOf('\n')), version));
                         else if (how == QProcess::CrashExit)
                             (*decide)(refusal(u"crashed before it answered"_s));
                         else
                             (*decide)(refusal(u"stopped before it answered (exit status %1)"_s.arg(status)));
                         process->deleteLater();
                     });
    deadline->start(longestStart);
    process->start();
}
