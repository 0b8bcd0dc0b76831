// The reader half of XMLImpl: rapidxml parses the file, the parsed nodes become XMLHelp nodes.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <rapidxml/rapidxml.hpp>

#include "DocumentStorage.h"
#include "FileAccess.h"
#include "LargeMemory.h"
#include "XMLImpl.h"
#include "platform/Strings.h"
#include "xml/XMLDocManager.h"
#include "xml/XMLHelpException.h"

namespace XMLHelp {

namespace {

using ParsedNode = rapidxml::xml_node<char>;

// The parser and the conversion recurse once per level of element nesting, so a hostile file
// could exhaust the stack. Catalogues nest 4 levels; this leaves ample room for any real file.
constexpr int kMaxNesting = 256;

// The digit value of a character that the parser takes for a digit of a numeric character
// reference, or -1. It takes the letters a-f and A-F in a decimal reference too, worth 10 to 15.
int ReferenceDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Why a numeric character reference in text that the parser translates (an element's text, an
// attribute's value) is malformed, or null. The parser writes a reference without digits, or to
// 0, as a zero byte, which no text may hold; a number beyond the Unicode range it refuses, unless
// it is so large that it wraps around in the parser's integer, to any character or to 0. A
// reference whose digits are not followed by ';' the parser refuses itself.
const char* BadCharacterReference(std::string_view text)
{
    constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
    for (std::size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 2)) {
        std::size_t end = at + 2;
        const bool hex = end < text.size() && text[end] == 'x';
        if (hex)
            ++end;
        const std::size_t digits = end;
        std::uint32_t number = 0; // held at kLastCodePoint + 1 once past it
        for (int digit; end < text.size() && (digit = ReferenceDigit(text[end])) >= 0; ++end)
            number = std::min<std::uint32_t>(number * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit),
                                             kLastCodePoint + 1);
        if (end == text.size() || text[end] != ';')
            continue;
        if (end == digits)
            return "character reference without a number";
        if (number == 0)
            return "character reference to a zero byte";
        if (number > kLastCodePoint)
            return "character reference beyond the Unicode range";
    }
    return nullptr;
}

// What the parser does not tell: how deep elements nest, whether markup that it skips without a
// node (<!x>, <!ELEMENT ...>) follows the root element, what it would take without a fault
// but read wrong: a character reference in text or in an attribute's value that it would
// translate to a zero byte or to another character than the one named, and where a processing
// instruction's target runs straight into its data ("<?a/b?>"): there the zero that ends the
// target overwrites the data's first character, which is put back after the parse. The scan walks the whole text, which holds
// no zero byte (refused before). It works on explicit bounds (memchr and friends): functions
// that look for the terminating zero on every call would make a sanitizer build scan the rest of
// the file each time.
class MarkupScanner {
public:
    struct Findings {
        bool nestsTooDeep = false;
        bool skippedMarkupAfterRoot = false;
        const char* misread = nullptr; // why the first thing that the parser would read wrong is malformed
        // Where a processing instruction's data starts right after its target, and the character
        // there: the parser writes the zero that ends the target over it.
        std::vector<std::pair<std::size_t, char>> targetEnds;
    };

    explicit MarkupScanner(std::string_view text)
        : m_begin(text.data()), m_at(text.data()), m_end(text.data() + text.size())
    {
    }

    // Stops at once when elements nest deeper than limit, and after the first token that the
    // parser would read wrong. Tokenises as the parser does (comments, CDATA, DOCTYPE with its
    // brackets, the declaration's attributes, processing instructions, tags with their names and
    // attributes), so wherever the parser gets to, the depth counted here up to that point is
    // never below the parser's, and in a text that the parser takes whole the two agree on every
    // token: the texts and values looked at for references are the ones it translates.
    Findings Scan(int limit)
    {
        Findings findings;
        int depth = 0;
        bool rootClosed = false;
        while (SkipText() && !m_misread) {
            ++m_at;
            if (Rest().empty())
                break;
            const char c = *m_at;
            if (c != '!' && c != '?' && c != '/') { // an element's start tag
                if (++depth > limit) {
                    findings.nestsTooDeep = true;
                    break;
                }
                SkipWhile(IsNodeNameChar);
                SkipAttributes();
                if (Rest().starts_with("/>"))
                    rootClosed |= --depth == 0;
            } else if (Rest().starts_with("!--")) {
                SkipPast("-->", 3);
            } else if (Rest().starts_with("![CDATA[")) {
                SkipPast("]]>", 8);
            } else if (Rest().starts_with("!DOCTYPE") && Rest().size() > 8 && IsBlank(m_at[8])) {
                SkipDoctype();
            } else if (c == '!') { // the parser skips it
                findings.skippedMarkupAfterRoot |= rootClosed && depth == 0;
                SkipPast(">", 0);
            } else if (c == '?') {
                if (IsDeclaration()) {
                    m_at += 4;
                    SkipAttributes(); // quoted values may hold "?>"
                } else {
                    CheckTarget();
                }
                SkipPast("?>", 0);
            } else { // '/': an end tag
                rootClosed |= --depth == 0;
                SkipPast(">", 0);
            }
        }
        findings.misread = m_misread;
        findings.targetEnds = std::move(m_targetEnds);
        return findings;
    }

private:
    std::string_view Rest() const { return std::string_view(m_at, static_cast<std::size_t>(m_end - m_at)); }

    bool SkipTo(char c)
    {
        const void* found = std::memchr(m_at, c, static_cast<std::size_t>(m_end - m_at));
        m_at = found ? static_cast<const char*>(found) : m_end;
        return found != nullptr;
    }

    // To the next '<', false when there is none. The text passed is the parser's character data
    // (or, outside the root element, text that it refuses), where it translates references.
    bool SkipText()
    {
        const char* start = m_at;
        const bool found = SkipTo('<');
        CheckReferences(start);
        return found;
    }

    // The references in the text from start to here.
    void CheckReferences(const char* start)
    {
        if (!m_misread)
            m_misread = BadCharacterReference(std::string_view(start, static_cast<std::size_t>(m_at - start)));
    }

    // Past the first occurrence of end, looking from offset on; to the end when there is none.
    void SkipPast(std::string_view end, std::size_t offset)
    {
        const std::size_t found = Rest().find(end, std::min(offset, Rest().size()));
        m_at = found == std::string_view::npos ? m_end : m_at + found + end.size();
    }

    void SkipWhile(bool (*test)(char))
    {
        while (m_at < m_end && test(*m_at))
            ++m_at;
    }

    // Attributes as the parser reads them: each a name, '=' and a quoted value, blanks around
    // and between. Names may hold quotes; only the quote after '=' opens a value. Stops where
    // the attributes end, or where the parser would fail (it gets no further either).
    void SkipAttributes()
    {
        SkipWhile(IsBlank);
        while (m_at < m_end && IsAttributeNameChar(*m_at)) {
            SkipWhile(IsAttributeNameChar);
            SkipWhile(IsBlank);
            if (m_at == m_end || *m_at != '=')
                return;
            ++m_at;
            SkipWhile(IsBlank);
            if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
                return;
            const char quote = *m_at++;
            const char* value = m_at;
            if (!SkipTo(quote))
                return;
            CheckReferences(value);
            ++m_at;
            SkipWhile(IsBlank);
        }
    }

    // Notes where a processing instruction's target (m_at at the '?' before it) runs into its
    // data. Without a target the parser fails; after one comes a blank or the end "?>".
    void CheckTarget()
    {
        const std::string_view rest = Rest().substr(1);
        std::size_t end = 0;
        while (end < rest.size() && IsNodeNameChar(rest[end]))
            ++end;
        if (end > 0 && end < rest.size() && !IsBlank(rest[end]) && !rest.substr(end).starts_with("?>"))
            m_targetEnds.emplace_back(static_cast<std::size_t>(rest.data() + end - m_begin), rest[end]);
    }

    void SkipDoctype()
    {
        int brackets = 0;
        for (m_at += 8; m_at < m_end && (*m_at != '>' || brackets > 0); ++m_at) {
            if (*m_at == '[')
                ++brackets;
            else if (*m_at == ']' && brackets > 0)
                --brackets;
        }
    }

    // "<?xml" followed by a blank; m_at is at the '?'.
    bool IsDeclaration() const
    {
        const std::string_view rest = Rest();
        return rest.size() > 4 && (rest[1] == 'x' || rest[1] == 'X') && (rest[2] == 'm' || rest[2] == 'M') &&
               (rest[3] == 'l' || rest[3] == 'L') && IsBlank(rest[4]);
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // The parser's characters of element names and of attribute names.
    static bool IsNodeNameChar(char c) { return !IsBlank(c) && c != '/' && c != '>' && c != '?' && c != '\0'; }
    static bool IsAttributeNameChar(char c)
    {
        return IsNodeNameChar(c) && c != '!' && c != '<' && c != '=';
    }

    const char* m_begin;
    const char* m_at;
    const char* m_end;
    const char* m_misread = nullptr;
    std::vector<std::pair<std::size_t, char>> m_targetEnds;
};

// The parser's node pool draws on a scratch arena that is given back as the conversion goes on.
// The parser's allocation hooks take no context, hence the thread-local pointer, set only while
// this thread parses. Initial-exec keeps it in static TLS: the library is loaded with dlopen, and
// dynamic TLS blocks of loaded libraries trip LeakSanitizer's scan.
thread_local ScratchArena* t_parserMemory __attribute__((tls_model("initial-exec"))) = nullptr;

void* ParserAllocate(std::size_t bytes)
{
    return t_parserMemory->Allocate(bytes);
}

void ParserFree(void* /*block*/)
{
    // given back with the scratch arena
}

class ParserMemoryScope {
public:
    explicit ParserMemoryScope(ScratchArena& memory) : m_previous(t_parserMemory)
    {
        t_parserMemory = &memory;
    }
    ~ParserMemoryScope() { t_parserMemory = m_previous; }
    ParserMemoryScope(const ParserMemoryScope&) = delete;
    ParserMemoryScope& operator=(const ParserMemoryScope&) = delete;

private:
    ScratchArena* m_previous;
};

// The parser's document, in storage that is freed without running its destructor: its node pool
// lives in the scratch arena, which frees it, and the destructor would walk the pool's block
// headers, which the conversion has already given back.
class ParsedDocument {
public:
    using Document = rapidxml::xml_document<char>;

    ParsedDocument() : m_storage(::operator new(sizeof(Document))), m_document(new (m_storage.get()) Document) {}
    Document* operator->() const { return m_document; }

private:
    struct Free {
        void operator()(void* storage) const { ::operator delete(storage); }
    };
    std::unique_ptr<void, Free> m_storage; // large: kept off the stack
    Document* m_document;
};

// Texts of parsed nodes stay in the file's buffer (zero-terminated by the parser), which the
// document keeps: they are borrowed, not copied.
NodeText NameOf(const rapidxml::xml_base<char>& node)
{
    return NodeText::Borrow(std::string_view(node.name(), node.name_size()));
}

NodeText ValueOf(const rapidxml::xml_base<char>& node)
{
    return NodeText::Borrow(std::string_view(node.value(), node.value_size()));
}

// Parsed nodes into XMLHelp nodes, in document order. The parser made its nodes in that order
// too, so whatever it made before the node being converted is done with: that memory goes back
// to the system as the conversion goes on, and the load never holds both whole trees at once.
// Hence every parsed node is read before its children are converted, and never afterwards.
class Converter {
public:
    Converter(ScratchArena& parsed, std::pmr::memory_resource& memory) : m_parsed(parsed), m_memory(memory) {}

    NodePtr Convert(const ParsedNode& source)
    {
        m_parsed.ReleaseBefore(&source);
        NodePtr node = MakeNode(source);
        const std::size_t first = m_pending.size();
        for (auto* child = source.first_node(); child; child = child->next_sibling())
            m_pending.push_back(child);
        const std::size_t end = m_pending.size();
        if (end > first) {
            XMLImpl::ReserveChildren(*node, end - first);
            for (std::size_t i = first; i < end; ++i)
                XMLImpl::Append(*node, Convert(*m_pending[i]));
            m_pending.resize(first);
        }
        return node;
    }

private:
    NodePtr MakeNode(const ParsedNode& source)
    {
        switch (source.type()) {
        case rapidxml::node_element: {
            NodePtr node = XMLImpl::MakeReadNode<XMLElement>(m_memory, NameOf(source));
            auto& element = static_cast<XMLElement&>(*node);
            std::size_t count = 0;
            for (auto* attribute = source.first_attribute(); attribute; attribute = attribute->next_attribute())
                ++count;
            XMLImpl::ReserveAttributes(element, count);
            for (auto* attribute = source.first_attribute(); attribute; attribute = attribute->next_attribute())
                XMLImpl::AppendAttribute(element, NameOf(*attribute), ValueOf(*attribute));
            XMLImpl::OrderAttributes(element); // of two attributes with the same name the later one stays
            return node;
        }
        case rapidxml::node_data:
            return XMLImpl::MakeReadNode<XMLText>(m_memory, ValueOf(source));
        case rapidxml::node_cdata:
            return XMLImpl::MakeReadNode<XMLCDATA>(m_memory, ValueOf(source));
        case rapidxml::node_comment:
            return XMLImpl::MakeReadNode<XMLComment>(m_memory, ValueOf(source));
        case rapidxml::node_pi:
            return XMLImpl::MakeReadNode<XMLProcessingInstruction>(m_memory, NameOf(source), ValueOf(source));
        case rapidxml::node_doctype:
            throw XMLHelpException("Unsupported Node Type found in input file: doctype node");
        default:
            throw XMLHelpException("Unsupported Node Type found in input file: unknown node type");
        }
    }

    ScratchArena& m_parsed;
    std::pmr::memory_resource& m_memory;
    std::vector<const ParsedNode*> m_pending; // children still to convert, of every open level
};

void ReadDeclaration(const ParsedNode& declaration, XMLDocument& document)
{
    if (auto* version = declaration.first_attribute("version"))
        document.SetVersion(std::string_view(version->value(), version->value_size()));
    document.SetEncoding("UTF-8"); // the declared encoding is not used: text stays bytes
    if (auto* standalone = declaration.first_attribute("standalone"))
        document.SetStandalone(std::string_view(standalone->value(), standalone->value_size()) == "yes");
}

[[noreturn]] void RaiseUnexpected(const char* kind, const char* filename)
{
    throw XMLHelpException(std::string("Unexpected node type '") + kind +
                               "' encountered in void XMLImpl::OpenDocument().  Processing aborted.",
                           filename);
}

} // namespace

void XMLImpl::AttachStorage(XMLDocument& document, FileBytes bytes)
{
    document.m_storage = std::make_unique<XMLDocument::Storage>(std::move(bytes.data), bytes.size);
}

std::pmr::memory_resource& XMLImpl::ReadMemory(XMLDocument& document)
{
    return document.m_storage->memory;
}

void XMLImpl::OpenDocument(XMLDocManager& manager, const char* filename) const
{
    FileBytes bytes;
    switch (ReadWholeFile(filename, bytes)) {
    case ReadResult::Ok:
        break;
    case ReadResult::CannotOpen:
        throw XMLHelpException("cannot open file", filename);
    case ReadResult::CannotRead:
        throw XMLHelpException("cannot read file", filename);
    }
    ParseDocument(manager, std::move(bytes), filename);
}

void XMLImpl::ParseDocument(XMLDocManager& manager, FileBytes bytes, const char* filename) const
{
    const std::string_view text(bytes.data.Data(), bytes.size);
    // The parser stops at the first zero byte and would take whatever came before it for the
    // whole file, so a file holding one is malformed.
    if (text.find('\0') != std::string_view::npos)
        throw XMLHelpException("Error Parsing file - zero byte in the file", filename);
    const MarkupScanner::Findings markup = MarkupScanner(text).Scan(kMaxNesting);
    if (markup.nestsTooDeep)
        throw XMLHelpException("Error Parsing file - elements nested too deeply", filename);
    // The parser would take these without a fault, leaving a text that cannot be written back as
    // the file had it.
    if (markup.misread)
        throw XMLHelpException(std::string("Error Parsing file - ") + markup.misread, filename);
    try {
        // The parser takes about three times the bytes of a catalogue's text for its nodes.
        ScratchArena scratch(3 * bytes.size);
        ParserMemoryScope scope(scratch);
        ParsedDocument parsed;
        parsed->set_allocator(ParserAllocate, ParserFree);
        try {
            parsed->parse<rapidxml::parse_full>(bytes.data.Data());
        } catch (const rapidxml::parse_error& error) {
            throw XMLHelpException(std::string("Error Parsing file - ") + error.what(), filename);
        }
        // Names are read by their length, so the data's first characters go back in place.
        for (const auto& [offset, character] : markup.targetEnds)
            bytes.data.Data()[offset] = character;
        // After the root only comments, processing instructions and blanks may follow.
        if (markup.skippedMarkupAfterRoot)
            throw XMLHelpException("Error Parsing file - markup after the root element", filename);

        manager.CreateDocument(nullptr);
        XMLDocument& document = *manager.GetDocument();
        AttachStorage(document, std::move(bytes));
        Converter converter(scratch, ReadMemory(document));
        // Taken first: the conversion gives back the memory of nodes it has passed.
        std::vector<const ParsedNode*> topLevel;
        for (auto* node = parsed->first_node(); node; node = node->next_sibling())
            topLevel.push_back(node);
        bool rootSeen = false;
        for (const ParsedNode* node : topLevel) {
            switch (node->type()) {
            case rapidxml::node_element:
                if (rootSeen)
                    throw XMLHelpException("two root nodes found in document", filename);
                rootSeen = true;
                SetRoot(document, converter.Convert(*node));
                break;
            case rapidxml::node_declaration:
                if (rootSeen)
                    RaiseUnexpected("declaration node", filename);
                ReadDeclaration(*node, document);
                break;
            case rapidxml::node_pi:
                // "<?xml?>" is a declaration to any other reader, not an instruction.
                if (rootSeen && platform::EqualsNoCase(std::string_view(node->name(), node->name_size()), "xml"))
                    RaiseUnexpected("declaration node", filename);
                Append(document, converter.Convert(*node));
                break;
            case rapidxml::node_comment:
                Append(document, converter.Convert(*node));
                break;
            case rapidxml::node_cdata:
                RaiseUnexpected("CDATA node", filename);
            case rapidxml::node_doctype:
                RaiseUnexpected("doctype node", filename);
            default:
                break; // the parser gives no other node at the top level
            }
        }
    } catch (const std::exception& error) {
        throw XMLHelpException(error.what());
    }
}

} // namespace XMLHelp
