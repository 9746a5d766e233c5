// Enciphering of exported tool-bar layouts: RC4 with a 128-bit key taken from the MD5 hash of a pass
// phrase, byte for byte what the platform's enhanced provider derives, so that files written by
// other installations read back. The pass phrase is a program setting, not a secret: layout files
// hold nothing worth protecting and the file format needs the fixed default.
#pragma once

#include <array>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

class CQxEnhansedCrypto {
public:
    static constexpr const wchar_t* kDefaultPassPhrase = L"gabF@rotsuD";
    // Bytes enciphered per step, as the file format was written.
    static constexpr std::size_t kBlockSize = 1000;

    explicit CQxEnhansedCrypto(std::wstring passPhrase = kDefaultPassPhrase);
    virtual ~CQxEnhansedCrypto();
    CQxEnhansedCrypto(const CQxEnhansedCrypto&) = delete;
    CQxEnhansedCrypto& operator=(const CQxEnhansedCrypto&) = delete;

    // Nonzero on success; 0 when a path is empty, the source cannot be read or the target written.
    // An existing target is replaced; a run that fails after opening the target removes it.
    int EncryptFile(const std::string& sourcePath, const std::string& targetPath);
    int DecryptFile(const std::string& sourcePath, const std::string& targetPath);

    // The key: MD5 over as many bytes of the pass phrase's UTF-16LE form as it has characters (so
    // only its first half is hashed, as the stored files were made).
    static std::array<std::uint8_t, 16> DeriveKey(const std::wstring& passPhrase);
    // RC4 is its own inverse: one routine serves both directions.
    static void Rc4(const std::array<std::uint8_t, 16>& key, std::vector<std::uint8_t>& data);

private:
    int Run(const std::string& sourcePath, const std::string& targetPath);
    void Release();

    std::wstring m_passPhrase;
    std::FILE* m_source = nullptr;
    std::FILE* m_target = nullptr;
};
