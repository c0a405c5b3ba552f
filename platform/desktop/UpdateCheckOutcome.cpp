/*
 * Turns the result of an update check into the text, buttons and style of an alert. The switch on
 * the kind picks the wording, and the single-button cases go through one helper that supplies the
 * OK button. Only a newer version offers a choice, and only that case reads the feed; only an
 * unreachable server uses the detail text.
 */
#include "platform/desktop/UpdateCheckOutcome.h"

namespace platform::desktop {
namespace {

const QString kCouldNotCheck = QStringLiteral("Couldn’t Check for Updates");

// The style defaults to a warning, so a case that is no failure has to pass informational itself.
Alert notice(QString message, QString information, AlertStyle style = AlertStyle::warning) {
    return {std::move(message), std::move(information), {QStringLiteral("OK")}, style};
}

}  // namespace

Alert UpdateCheckOutcome::alert(const QString& programName, const QString& currentVersion) const {
    switch (kind) {
    case Kind::newerVersion:
        // The button order matters, as the first one opens the release page. The three-argument
        // arg() fills its markers in one pass, so a "%1" inside a name or version stays as it is.
        // A feed that is not set gives an empty version instead of a dereference of nothing.
        return {QStringLiteral("A new version of %1 is available").arg(programName),
                QStringLiteral("%1 %2 is available; you have %3. Would you like to open its release page?")
                    .arg(programName, QString::fromStdString(feed ? feed->version.toString() : std::string()),
                         currentVersion),
                {QStringLiteral("Open Release Page"), QStringLiteral("Later")},
                AlertStyle::informational};
    case Kind::upToDate:
        return notice(QStringLiteral("You’re up to date"),
                      QStringLiteral("%1 %2 is the newest version available.").arg(programName, currentVersion),
                      AlertStyle::informational);
    case Kind::malformedFeed:
        return notice(kCouldNotCheck,
                      QStringLiteral("The information about new versions could not be read. Please try again later."));
    case Kind::noAnswer:
        return notice(kCouldNotCheck, QStringLiteral("The update server did not answer. Check your internet "
                                                     "connection and try again later."));
    case Kind::unreachable:
        return notice(kCouldNotCheck,
                      QStringLiteral("The update server could not be reached (%1). Please try again later.").arg(detail));
    // Having no address is how this build was made, not a failure, hence the informational style;
    // a refused address below keeps the warning.
    case Kind::noFeedAddress:
        return notice(QStringLiteral("Updates are not available for this build"),
                      QStringLiteral("This copy of %1 does not look for new versions. Updates come from where you "
                                     "installed it.")
                          .arg(programName),
                      AlertStyle::informational);
    case Kind::refusedFeedAddress:
        return notice(QStringLiteral("Updates are not available"),
                      QStringLiteral("The address for new versions of %1 is not a secure (HTTPS) address, so it is "
                                     "not used.")
                          .arg(programName));
    }
    // Reached only if the kind holds a value outside the enumeration, since each enumerator
    // returns above. Without a default label, the compiler can warn when a new kind has no case.
    return notice(kCouldNotCheck, {});
}

}  // namespace platform::desktop
