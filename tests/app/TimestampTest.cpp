// The time stamp of screenshot names: local date and seconds since 1970, no leading zeros.

#include "app/Game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

TEST(TimestampTest, LocalDateAndSecondsWithoutLeadingZeros) {
	const char* previous = std::getenv("TZ");
	const std::string saved = previous != nullptr ? previous : "";
	const struct {
		const char* zone;
		std::time_t time;
		const char* stamp;
	} cases[] = {
	    {"UTC0", 1460900000, "2016-4-17_1460900000"},
	    {"UTC0", 0, "1970-1-1_0"},
	    {"UTC0", 1609459199, "2020-12-31_1609459199"},
	    // The date is the local one: an hour east of Greenwich it is already the next year.
	    {"XXX-1", 1609459199, "2021-1-1_1609459199"},
	};
	for (const auto& c : cases) {
		setenv("TZ", c.zone, 1);
		tzset();
		EXPECT_EQ(vesk::getTimestamp(c.time), c.stamp) << c.zone << " " << c.time;
	}
	if (previous != nullptr) {
		setenv("TZ", saved.c_str(), 1);
	} else {
		unsetenv("TZ");
	}
	tzset();

	// Without a time given, the current one.
	const std::time_t before = std::time(nullptr);
	const std::string now = vesk::getTimestamp();
	const std::time_t after = std::time(nullptr);
	EXPECT_TRUE(now == vesk::getTimestamp(before) || now == vesk::getTimestamp(after)) << now;
}
