#pragma once
// F5: the form being designed, run as it stands in a `tavrion run` process of its own, over
// copies of its databases (so that trying it changes no data), with the events it raises, its
// messages and its binding mistakes (with the lines of the form file) in the designer's dock.
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QPlainTextEdit;

namespace designer {

class FormDesigner;

class TestRun : public QObject {
    Q_OBJECT
public:
    TestRun(FormDesigner* designer, QPlainTextEdit* output, QObject* parent = nullptr);
    ~TestRun() override;

    // The program that runs forms, and what it is given after "run FILE --events" (a test
    // adds --screenshot so that nobody needs to close the form).
    QString program;
    QStringList extraArguments;

    // Writes the form as it stands and its databases' copies into a folder of its own and
    // starts the run there; a run already going is stopped first. False (and the reason in
    // the dock) when it cannot start.
    bool start();
    void stop();
    bool isRunning() const;
    // Where the copy of the form was written (for the dock's lines to name the real file).
    QString copyPath() const { return copyPath_; }

signals:
    void runningChanged(bool running);

private:
    void say(const QString& line);
    void readOutput(QProcess::ProcessChannel channel);
    QString copyDatabase(const QString& path, int n, QString* why);

    FormDesigner* d_;
    QPointer<QPlainTextEdit> output_;
    std::unique_ptr<QTemporaryDir> folder_;
    QProcess* process_ = nullptr;
    QString copyPath_;
    QByteArray pending_[2];
};

}  // namespace designer
