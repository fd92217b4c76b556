/*
 * Plays the day's visits with ActiveStrategy's turns and passes the time between them as absence,
 * until the run's end.
 */
#include "app/CasualStrategy.h"

#include <algorithm>

#include "app/ActiveStrategy.h"
#include "app/SimulatedPlayer.h"

void CasualStrategy::Play(SimulatedPlayer& player, double untilSeconds) {
    constexpr double day = 24 * 3600;
    double nextHire = 0, nextVideos = 0;
    for (int d = 0; player.elapsed() < untilSeconds; ++d) {
        for (double hours : visitHours) {
            // Visits have fixed times: on day 1 the one at hour 5 starts at 86400 + 18000 = 104400
            // seconds. Time overrun before a visit shortens it.
            double start = d * day + hours * 3600;
            if (start >= untilSeconds) break;
            if (player.elapsed() < start) player.Away(start - player.elapsed());
            double end = std::min(start + visitMinutes * 60, untilSeconds);
            // each visit looks at hiring and videos at once
            nextHire = nextVideos = player.elapsed();
            while (player.elapsed() < end) ActiveStrategy::Turn(player, true, true, nextHire, nextVideos);
        }
        double tomorrow = (d + 1) * day;
        if (tomorrow >= untilSeconds) {
            if (player.elapsed() < untilSeconds) player.Away(untilSeconds - player.elapsed());
            break;
        }
    }
}
