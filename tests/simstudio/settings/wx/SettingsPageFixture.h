// A frame to host one settings page, a fresh page environment and the error messages it showed.
#pragma once

#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxDialog.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class SettingsPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        GetSettingsPageEnv() = SettingsPageEnv();
        GetSettingsPageEnv().showMessage = [this](wxWindow*, int id, bool error) {
            (error ? errors : notes).push_back(id);
        };
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(500, 700));
        frame->Show();
    }
    void TearDown() override {
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
        GetSettingsPageEnv() = SettingsPageEnv();
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Creates the page's window in the frame and builds its controls, as the sheet does at first show.
    template <class Page>
    Page* Open(Page* page) {
        page->Create(frame, wxID_ANY);
        page->OnInitPage();
        return page;
    }
    // A settings file in a private folder; values is the application's record of it.
    void UseSettingsFile(const char* name, EnvValues& values) {
        m_folder = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        GetSettingsPageEnv().envFile.dataFolder = m_folder.wstring() + L"/";
        GetSettingsPageEnv().envFile.values = &values;
    }
    // What a start-up load reads back from that file (over the start-up defaults).
    static EnvValues Reread() {
        EnvValues read;
        SetDefaultEditorSettings(read);
        EnvFileContext context = GetSettingsPageEnv().envFile;
        context.values = &read;
        CEnvFile file(context);
        EXPECT_TRUE(file.Load(0));
        return read;
    }
    // The settings file's text as it lies on disk.
    static std::string SettingsText() {
        const std::wstring path = CEnvFile(GetSettingsPageEnv().envFile).m_path;
        std::ifstream in(std::string(path.begin(), path.end()));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A page loaded from a pack, then opened.
    template <class Page>
    Page* OpenLoaded(const tagGUIPackParams& pack) {
        auto* page = new Page;
        page->LoadFromPack(pack);
        return Open(page);
    }
    // What a page stores into a cleared pack.
    static tagGUIPackParams Stored(CQxPropertyPage& page) {
        tagGUIPackParams pack{};
        page.StoreToPack(pack);
        return pack;
    }
    static CQxEdit* Edit(wxWindow* page, int id) { return dynamic_cast<CQxEdit*>(page->FindWindow(id)); }
    static wxCheckBox* Box(wxWindow* page, int id) { return dynamic_cast<wxCheckBox*>(page->FindWindow(id)); }
    static wxRadioButton* Radio(wxWindow* page, int id) {
        return dynamic_cast<wxRadioButton*>(page->FindWindow(id));
    }
    // Types text into an edit and leaves it, as the user would.
    static void Type(wxWindow* page, int id, const wxString& text) {
        CQxEdit* edit = Edit(page, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->ChangeValue(text);
        edit->MarkDirty();
        edit->CommitValue();
    }
    // Clicks a check box: its state flips and the page hears it.
    static void Click(wxWindow* page, int id) {
        wxCheckBox* box = Box(page, id);
        ASSERT_NE(box, nullptr) << id;
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* frame = nullptr;
    std::vector<int> errors; // error messages shown, by string id
    std::vector<int> notes;  // information messages shown

private:
    std::filesystem::path m_folder;
};
