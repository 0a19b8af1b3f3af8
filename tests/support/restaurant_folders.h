#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Restaurant folders written fresh for each test, starting from copies of Tavolune's files.
class RestaurantFolders : public ::testing::Test {
protected:
    static constexpr const char* kShipped = "res/restaurants/tavolune";

    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / ("tavolune_restaurants_" + std::to_string(::getpid())) /
                name;
        fs::remove_all(root_);
        fs::create_directories(root_);
        json_ = read(std::string(kShipped) + "/restaurant.json");
        level_ = read(std::string(kShipped) + "/level.txt");
    }

    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) std::filesystem::remove_all(root_, ec);
    }

    static std::string read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Writes a restaurant folder under `parent` (the test's root when empty) and returns it.
    std::string write(const std::string& id, const std::string& json, const std::string& level,
                      const std::filesystem::path& parent = {}) const {
        const std::filesystem::path folder = (parent.empty() ? root_ : parent) / id;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "restaurant.json", std::ios::binary) << json;
        std::ofstream(folder / "level.txt", std::ios::binary) << level;
        return folder.string();
    }

    // `text` with its one `from` replaced by `to`; a `from` that is not there fails the test.
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << "not in the file: " << from;
        EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "more than once: " << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    // The level with the cell at column x, row y replaced (rows end with a line feed).
    static std::string with_cell(std::string level, int x, int y, char c) {
        std::size_t at = 0;
        for (int row = 0; row < y; ++row) at = level.find('\n', at) + 1;
        level[at + static_cast<std::size_t>(x)] = c;
        return level;
    }

    std::filesystem::path root_;
    std::string json_;
    std::string level_;
};
