#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class ImageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "spinfall-image-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        // Noise does not compress, so the PNG is about as large as the pixels.
        _pixels.resize(static_cast<size_t>(kSize) * kSize * 4);
        uint32_t state = 12345;
        for (uint8_t& byte : _pixels)
            byte = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    }
    void TearDown() override { fs::remove_all(_dir); }

    static constexpr int kSize = 64;
    fs::path _dir;
    std::vector<uint8_t> _pixels;
};

TEST_F(ImageFileTest, PngReadsBackUpright) {
    const fs::path path = _dir / "shot.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, kSize, kSize, _pixels.data(), true, error)) << error;
    const auto image = LoadImageFile(path, error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, kSize);
    // The first row of the file is the last row given (bottom-up input); alpha is dropped.
    const uint8_t* lastRow = _pixels.data() + static_cast<size_t>(kSize - 1) * kSize * 4;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(image->rgba[c], lastRow[c]);
    EXPECT_EQ(image->rgba[3], 255);
}

TEST_F(ImageFileTest, FullDiskFailsAndLeavesTheOldFileWhole) {
    // A file size limit fails writes past it with EFBIG, as a full disk fails them with ENOSPC.
    const fs::path path = _dir / "shot.png";
    std::ofstream(path) << "the previous picture";
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{4096, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    std::string error;
    const bool written = WritePng(path, kSize, kSize, _pixels.data(), true, error);

    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the previous picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(_dir), fs::directory_iterator()), 1)
        << "the temporary file is removed";
}

}  // namespace
}  // namespace engine
