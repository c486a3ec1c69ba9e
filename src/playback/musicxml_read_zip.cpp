// The score inside a compressed MusicXML archive (.mxl), read from memory with libzip: the root
// file named by META-INF/container.xml, else the archive's first MusicXML file.

#include <zip.h>

#include <QXmlStreamReader>
#include <memory>

#include "playback/musicxml_read_model.h"

namespace nuo4::mxl {

namespace {

// A score larger than this is taken for a broken or hostile archive.
constexpr zip_uint64_t MaxEntryBytes = 64u << 20;

// The archive handle's deleter. zip_discard closes the archive without writing anything back,
// which fits an archive opened read-only from a buffer.
struct TZipCloser {
    void operator()(zip_t* Z) const { zip_discard(Z); }
};

// Reads one named entry whole into AOut. On failure it sets AError and returns false; AOut is left
// as it was when the stat or open fails, and is cleared when the read comes up short.
bool ReadEntry(zip_t* AZip, const char* AName, std::string& AOut, std::string& AError) {
    zip_stat_t St;
    zip_stat_init(&St);
    if (zip_stat(AZip, AName, 0, &St) != 0) {
        AError = std::string("the archive has no entry ") + AName;
        return false;
    }
    // An entry whose size the directory does not give, or whose size is over 64 MiB, is refused
    // before any memory is reserved for it.
    if (!(St.valid & ZIP_STAT_SIZE) || St.size > MaxEntryBytes) {
        AError = std::string("the archive's entry ") + AName + " is too large";
        return false;
    }
    zip_file_t* F = zip_fopen(AZip, AName, 0);
    if (!F) {
        AError = std::string("the archive's entry ") + AName + " cannot be opened";
        return false;
    }
    AOut.assign(size_t(St.size), '\0');
    zip_uint64_t Got = 0;
    // zip_fread may return fewer bytes than asked for, so it is called until the directory's size
    // is reached. A zero or negative return ends the loop early, and the length check below then
    // reports the entry as damaged.
    while (Got < St.size) {
        const zip_int64_t N = zip_fread(F, AOut.data() + Got, St.size - Got);
        if (N <= 0) break;
        Got += zip_uint64_t(N);
    }
    zip_fclose(F);
    if (Got != St.size) {
        AError = std::string("the archive's entry ") + AName + " is damaged";
        AOut.clear();
        return false;
    }
    return true;
}

// Returns the full-path of the first rootfile whose media-type is missing or contains "musicxml";
// rootfiles of other types are passed over. An empty result means none was found, and malformed
// XML also gives an empty result, since the reader reports atEnd once it meets an error.
std::string RootFileOf(const std::string& AContainer) {
    QXmlStreamReader R(QByteArray::fromStdString(AContainer));
    while (!R.atEnd()) {
        R.readNext();
        if (R.isStartElement() && R.name() == u"rootfile") {
            const QString Type = R.attributes().value("media-type").toString();
            if (Type.isEmpty() || Type.contains(u"musicxml"))
                return R.attributes().value("full-path").toString().toStdString();
        }
    }
    return std::string();
}

}  // namespace

bool UnzipRootFile(const std::string& AZip, std::string& AXml, std::string& AError) {
    zip_error_t Err;
    zip_error_init(&Err);
    // The buffer source reads AZip's bytes in place (freep 0), so AZip must outlive Zip; both live
    // only in this call.
    zip_source_t* Src = zip_source_buffer_create(AZip.data(), AZip.size(), 0, &Err);
    if (!Src) {
        zip_error_fini(&Err);
        AError = "the archive cannot be read";
        return false;
    }
    // If opening fails, the source is still owned here and is freed below. Once the archive is
    // open it owns the source, and zip_discard frees both.
    std::unique_ptr<zip_t, TZipCloser> Zip(zip_open_from_source(Src, ZIP_RDONLY, &Err));
    if (!Zip) {
        zip_source_free(Src);
        AError = std::string("the file is not a readable .mxl archive (") +
                 zip_error_strerror(&Err) + ")";
        zip_error_fini(&Err);
        return false;
    }
    zip_error_fini(&Err);
    std::string Root;
    std::string Container, Ignored;
    // A missing or unreadable container is not an error. Its message goes to Ignored, and the root
    // is then found by scanning the entry names.
    if (zip_name_locate(Zip.get(), "META-INF/container.xml", 0) >= 0 &&
        ReadEntry(Zip.get(), "META-INF/container.xml", Container, Ignored))
        Root = RootFileOf(Container);
    // A root path that the container names but the archive does not hold also falls back to the
    // scan.
    if (Root.empty() || zip_name_locate(Zip.get(), Root.c_str(), 0) < 0) {
        Root.clear();
        const zip_int64_t Count = zip_get_num_entries(Zip.get(), 0);
        // The first entry in archive order that lies outside META-INF and ends in .xml or
        // .musicxml is taken. Ends needs the name to be longer than the suffix, so an entry named
        // just ".xml" is not taken.
        for (zip_int64_t I = 0; I < Count && Root.empty(); ++I) {
            const char* Name = zip_get_name(Zip.get(), zip_uint64_t(I), 0);
            if (!Name) continue;
            const std::string N(Name);
            auto Ends = [&](const std::string& S) {
                return N.size() > S.size() && N.compare(N.size() - S.size(), S.size(), S) == 0;
            };
            if (N.rfind("META-INF/", 0) != 0 && (Ends(".xml") || Ends(".musicxml"))) Root = N;
        }
    }
    if (Root.empty()) {
        AError = "the archive holds no MusicXML score";
        return false;
    }
    return ReadEntry(Zip.get(), Root.c_str(), AXml, AError);
}

}  // namespace nuo4::mxl
