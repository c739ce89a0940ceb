/*
 * Turns an article source, or corpus text parsed into one, into record bytes, stores them as a
 * download file on the fixture's drive C and loads a document through a reference that names the
 * same file. The global article and document services are replaced when PaneDocuments is
 * constructed and reset when it is destroyed, so a test keeps it alive while it works on its
 * documents. Each load writes to the same file name.
 */
#pragma once
// Articles for the panes' tests: written by the corpus writers as a
// downloaded article file and read back into a document.
#include <memory>
#include <string>

#include "articles/data/ArticleServices.h"
#include "articles/document/ArticleDocument.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/CorpusReader.h"
#include "core/data/Reference.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"

namespace ov::testing {

class FileReference : public CReference {
public:
    explicit FileReference(CString path) : CReference(100001, ""), m_path(path) {
        SetRomLocation(100001, 0, 255);
    }
    CString GetFileName() override { return m_path; }
    BOOL IsAvailable() override { return TRUE; }

private:
    CString m_path;
};

class PaneDocuments {
public:
    PaneDocuments() {
        ov::articles::Services().log = [](const std::string&) {};
        // Any record number gets a plain reference, so related entries need no real articles
        // behind them.
        DocumentServices().createReference = [](long rin) { return new CReference(rin, ""); };
    }
    ~PaneDocuments() {
        ov::articles::Services() = {};
        DocumentServices() = {};
    }
    std::unique_ptr<CArticleDocument> Load(const ov::authoring::ArticleSource& source) {
        const std::vector<uint8_t> bytes = ov::authoring::WriteArticleRecord(source);
        drives.File('C', "OV01K7MS/DOWNLOAD/panes.rcv", std::string(bytes.begin(), bytes.end()));
        auto doc = std::make_unique<CArticleDocument>();
        // A record that cannot be loaded gives null, which callers must check before using the
        // document.
        if (!doc->Load(new FileReference("C:\\OV01K7MS\\DOWNLOAD\\panes.rcv")))
            return nullptr;
        return doc;
    }
    std::unique_ptr<CArticleDocument> Load(const std::string& corpusText) {
        return Load(ov::authoring::ParseCorpusArticle(corpusText));
    }

    DriveFixture drives;
    FakeLocator locator{"D:\\INFO_DAT\\"};
    RecordingMessageBox box;
};

} // namespace ov::testing
