#include "model/time_check_module.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QTimer>

namespace {

// What stands in for the time check when its module cannot be loaded.
class UnavailableTimeCheck : public TimeCheck {
public:
    explicit UnavailableTimeCheck(QString why) : m_why(std::move(why)) {}

    bool check(const std::vector<TimeServer> &, Done done) override
    {
        // Told through the event loop, as a real check's end is.
        QTimer::singleShot(0, [done = std::move(done), why = m_why] {
            Result result;
            result.said << why;
            result.problems = 1;
            done(result);
        });
        return true;
    }

private:
    QString m_why;
};

} // namespace

namespace TimeCheckModule {

QStringList places()
{
    const QString name = QStringLiteral(KESTROVA_TIME_CHECK_MODULE_NAME);
    const QString program = QCoreApplication::applicationDirPath();
    QStringList found{program + QLatin1Char('/') + name};
#ifdef KESTROVA_TIME_CHECK_MODULE_DIR
    found << program + QStringLiteral("/" KESTROVA_TIME_CHECK_MODULE_DIR "/") + name;
#endif
    return found;
}

std::unique_ptr<TimeCheck> load(const QStringList &places)
{
    using NewTimeCheck = TimeCheck *(*)();
    for (const QString &place : places) {
        // Once loaded the module stays until the program ends: its checkers may live as long.
        QLibrary module(place);
        if (const auto make = reinterpret_cast<NewTimeCheck>(module.resolve(EntryPoint)))
            return std::unique_ptr<TimeCheck>(make());
    }
    return std::make_unique<UnavailableTimeCheck>(QStringLiteral("校时模块未能载入"));
}

} // namespace TimeCheckModule
