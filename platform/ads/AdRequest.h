#pragma once
// What an ad load asks for: the targeting keywords sent with it.
#include <string>
#include <vector>

struct AdRequest {
    std::vector<std::string> keywords;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
};
