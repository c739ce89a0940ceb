// Writes seeds for fuzz_archive with CArchive itself: object arrays of nodes
// and leaves, with shared, cyclic and NULL links, long strings and maps.
#include "platform/afx/fuzz/archive_classes.h"
#include "testing/fuzz_seeds.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Lays out the array and then one string, the order in which fuzz_archive reads them.
std::vector<uint8_t> Store(CObArray& items, const char* tail) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        items.Serialize(ar);
        ar << CString(tail);
        ar.Close();
    }
    // The length is taken first, because Detach empties the file; the block is then ours to free.
    const UINT n = static_cast<UINT>(file.GetLength());
    BYTE* bytes = file.Detach();
    std::vector<uint8_t> out(bytes, bytes + n);
    free(bytes);
    return out;
}

CFuzzNode* Node(const char* name, DWORD value, CObject* link = nullptr) {
    auto* n = new CFuzzNode;
    n->name = name;
    n->value = value;
    n->link = link;
    // Serialize writes words only for odd values, so they are filled only then, with an empty and
    // a 300-character string among them.
    if (value & 1) {
        n->words.Add("alpha");
        n->words.Add("");
        n->words.Add(CString('x', 300));
    }
    return n;
}

CFuzzLeaf* Leaf(double d, int entries) {
    auto* l = new CFuzzLeaf;
    l->d = d;
    for (int i = 0; i < entries; ++i)
        l->map.SetAt(CString("key") + CString(static_cast<char>('a' + i)), "value");
    return l;
}

// The array holds bare pointers, so it is emptied before the objects go. Each destructor takes its
// object out of the set, which ends the loop.
void Release(CObArray& items) {
    items.RemoveAll();
    while (!LiveFuzzObjects().empty())
        delete *LiveFuzzObjects().begin();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: seed_archive OUT\nWrites archives for fuzz_archive into OUT.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string out = argv[1];
    CObArray items;

    ov::testing::WriteSeed(out, "empty", Store(items, ""));

    items.Add(Node("one", 2));
    ov::testing::WriteSeed(out, "one-node", Store(items, "end"));
    Release(items);

    // Both nodes point at this leaf, so the archive meets the same object twice.
    CFuzzLeaf* shared = Leaf(3.25, 3);
    items.Add(Node("first", 1, shared));
    items.Add(Node("second", 4, shared));
    items.Add(nullptr);
    items.Add(Leaf(-0.5, 0));
    ov::testing::WriteSeed(out, "shared-leaf", Store(items, "tail"));
    Release(items);

    CFuzzNode* a = Node("a", 3);
    CFuzzNode* b = Node("b", 6, a);
    // b needed a to exist first, so the link back is set afterwards.
    a->link = b; // a cycle
    items.Add(a);
    items.Add(b);
    // 0xFFFFFFFF is odd, so this node carries words as well as a 600-character name.
    items.Add(Node(std::string(600, 'n').c_str(), 0xFFFFFFFF, a));
    ov::testing::WriteSeed(out, "cycle", Store(items, "cycle"));
    Release(items);

    // Every third item is a leaf with i % 5 map entries (4 for i = 9); the rest are nodes, with
    // words where i is odd.
    for (int i = 0; i < 40; ++i)
        items.Add(i % 3 ? static_cast<CObject*>(Node("many", static_cast<DWORD>(i)))
                        : static_cast<CObject*>(Leaf(i, i % 5)));
    ov::testing::WriteSeed(out, "many", Store(items, "many"));
    Release(items);
    return 0;
}
