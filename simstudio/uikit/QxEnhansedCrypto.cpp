#include "simstudio/uikit/QxEnhansedCrypto.h"

#include <algorithm>

#include <nettle/arcfour.h>
#include <nettle/md5.h>

CQxEnhansedCrypto::CQxEnhansedCrypto(std::wstring passPhrase) : m_passPhrase(std::move(passPhrase)) {}

CQxEnhansedCrypto::~CQxEnhansedCrypto() { Release(); }

void CQxEnhansedCrypto::Release() {
    if (m_source) std::fclose(m_source);
    m_source = nullptr;
    if (m_target) std::fclose(m_target);
    m_target = nullptr;
}

std::array<std::uint8_t, 16> CQxEnhansedCrypto::DeriveKey(const std::wstring& passPhrase) {
    std::vector<std::uint8_t> utf16;
    for (const wchar_t c : passPhrase) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code > 0xFFFF) {
            const std::uint32_t v = code - 0x10000;
            for (const std::uint32_t unit : {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)}) {
                utf16.push_back(static_cast<std::uint8_t>(unit & 0xFF));
                utf16.push_back(static_cast<std::uint8_t>(unit >> 8));
            }
            continue;
        }
        utf16.push_back(static_cast<std::uint8_t>(code & 0xFF));
        utf16.push_back(static_cast<std::uint8_t>(code >> 8));
    }
    // The phrase's length in UTF-16 units (a character beyond the BMP counts twice, as the Windows
    // program counts it), taken as a number of bytes.
    const std::size_t hashed = utf16.size() / 2;
    md5_ctx md5;
    md5_init(&md5);
    md5_update(&md5, hashed, utf16.data());
    std::array<std::uint8_t, 16> key{};
    md5_digest(&md5, key.size(), key.data());
    return key;
}

void CQxEnhansedCrypto::Rc4(const std::array<std::uint8_t, 16>& key, std::vector<std::uint8_t>& data) {
    arcfour_ctx rc4;
    arcfour_set_key(&rc4, key.size(), key.data());
    if (!data.empty()) arcfour_crypt(&rc4, data.size(), data.data(), data.data());
}

int CQxEnhansedCrypto::Run(const std::string& sourcePath, const std::string& targetPath) {
    Release();
    if (sourcePath.empty() || targetPath.empty()) return 0;
    m_source = std::fopen(sourcePath.c_str(), "rb");
    if (!m_source) return 0;
    m_target = std::fopen(targetPath.c_str(), "wb");
    if (!m_target) {
        Release();
        return 0;
    }
    arcfour_ctx rc4;
    const auto key = DeriveKey(m_passPhrase);
    arcfour_set_key(&rc4, key.size(), key.data());
    // The stream runs on across blocks: enciphering block by block equals one pass over the file.
    std::vector<std::uint8_t> block(kBlockSize);
    int result = 1;
    for (;;) {
        const std::size_t read = std::fread(block.data(), 1, kBlockSize, m_source);
        if (read < kBlockSize && std::ferror(m_source)) {
            result = 0;
            break;
        }
        if (read > 0) {
            arcfour_crypt(&rc4, read, block.data(), block.data());
            if (std::fwrite(block.data(), 1, read, m_target) != read) {
                result = 0;
                break;
            }
        }
        if (read < kBlockSize) break;
    }
    if (std::fclose(m_target) != 0) result = 0;
    m_target = nullptr;
    Release();
    // A half-written target is of no use; one that could not be opened was never touched and stays.
    if (!result) std::remove(targetPath.c_str());
    return result;
}

int CQxEnhansedCrypto::EncryptFile(const std::string& sourcePath, const std::string& targetPath) {
    return Run(sourcePath, targetPath);
}

int CQxEnhansedCrypto::DecryptFile(const std::string& sourcePath, const std::string& targetPath) {
    return Run(sourcePath, targetPath);
}
