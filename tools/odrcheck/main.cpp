// odrcheck: fails when a name with external linkage is defined twice in what
// is linked into one program.
//
//   odrcheck [--nm NM] [--list] --program NAME ITEM... [--program NAME ITEM...]
//
// An ITEM is a folder, whose .h/.hpp/.cpp files are scanned for class,
// struct, union and enum definitions at namespace scope, or an object file
// or static library (.o/.a), whose defined strong symbols are read with nm.
// An ITEM may hold several paths separated by ';'. Within one program a type
// name may be defined in one file only, and a strong symbol in one object
// only. Types inside an anonymous namespace, nested types, local types,
// forward declarations and template specialisations are not definitions of
// a new name and are passed over.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TTypeDefinition {
    std::string name;      // qualified by its named namespaces
    std::string location;  // file:line
    std::string file;
};

struct TToken {
    std::string text;
    int line = 0;
    bool ident = false;
};

bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits a C++ source into identifiers and punctuation; comments, string and
// character literals, and preprocessor lines are dropped.
std::vector<TToken> tokenize(const std::string& s)
{
    std::vector<TToken> out;
    int line = 1;
    bool lineStart = true;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '\n') { ++line; lineStart = true; ++i; continue; }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') { ++i; continue; }
        if (lineStart && c == '#') {
            while (i < n && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < n && s[i + 1] == '\n') { ++line; i += 2; continue; }
                if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
                    i += 2;
                    while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) { if (s[i] == '\n') ++line; ++i; }
                    i += 2;
                    continue;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(s[i] == '*' && s[i + 1] == '/')) { if (s[i] == '\n') ++line; ++i; }
            i += 2;
            continue;
        }
        if (isIdentStart(c)) {
            size_t j = i;
            while (j < n && isIdentChar(s[j])) ++j;
            std::string word = s.substr(i, j - i);
            // A raw string literal: R"delim( ... )delim", with an optional prefix.
            if (j < n && s[j] == '"' && (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
                size_t open = s.find('(', j);
                if (open == std::string::npos) break;
                const std::string close = ")" + s.substr(j + 1, open - j - 1) + "\"";
                size_t end = s.find(close, open);
                if (end == std::string::npos) break;
                line += static_cast<int>(std::count(s.begin() + i, s.begin() + end, '\n'));
                i = end + close.size();
                continue;
            }
            if (j < n && (s[j] == '"' || s[j] == '\'') && (word == "u8" || word == "u" || word == "U" || word == "L")) {
                i = j;  // the literal follows
                continue;
            }
            out.push_back({word, line, true});
            i = j;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number, with digit separators (1'000) kept inside it.
            size_t j = i;
            while (j < n && (isIdentChar(s[j]) || s[j] == '.' || (s[j] == '\'' && j + 1 < n && isIdentChar(s[j + 1]))))
                ++j;
            out.push_back({s.substr(i, j - i), line, false});
            i = j;
            continue;
        }
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < n && s[j] != c) {
                if (s[j] == '\\') ++j;
                else if (s[j] == '\n') ++line;
                ++j;
            }
            out.push_back({std::string(1, c) + c, line, false});
            i = j + 1;
            continue;
        }
        if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            out.push_back({"::", line, false});
            i += 2;
            continue;
        }
        out.push_back({std::string(1, c), line, false});
        ++i;
    }
    return out;
}

bool isMacroName(const std::string& s)
{
    if (s.empty() || !isIdentStart(s[0])) return false;
    bool upper = false;
    for (char c : s) {
        if (std::islower(static_cast<unsigned char>(c))) return false;
        if (std::isupper(static_cast<unsigned char>(c))) upper = true;
    }
    return upper && s.find('_') != std::string::npos;
}

enum class TScope { Namespace, Anonymous, Class, Other };

struct TFrame {
    TScope kind;
    std::string name;  // a named namespace's name
};

// The new type a statement head defines at namespace scope, or "" when it
// defines none. The head is the run of tokens from the last ';', '{' or '}'
// up to the '{' that opens a body.
std::string definedType(const std::vector<TToken>& head, bool& isClass)
{
    isClass = false;
    size_t k = 0;
    // Attributes and a template parameter list in front.
    for (;;) {
        if (k + 1 < head.size() && head[k].text == "[" && head[k + 1].text == "[") {
            int depth = 0;
            for (; k < head.size(); ++k) {
                if (head[k].text == "[") ++depth;
                else if (head[k].text == "]" && --depth == 0) { ++k; break; }
            }
            continue;
        }
        if (k < head.size() && head[k].text == "template") {
            ++k;
            if (k < head.size() && head[k].text == "<") {
                int depth = 0;
                for (; k < head.size(); ++k) {
                    if (head[k].text == "<" || head[k].text == "(") ++depth;
                    else if ((head[k].text == ">" || head[k].text == ")") && --depth == 0) { ++k; break; }
                }
            }
            continue;
        }
        if (k < head.size() && (head[k].text == "export" || head[k].text == "typedef")) { ++k; continue; }
        // A macro written without a semicolon (Q_DECLARE_METATYPE(T), QT_BEGIN_NAMESPACE).
        if (k + 1 < head.size() && isMacroName(head[k].text)) {
            ++k;
            if (head[k].text == "(") {
                int depth = 0;
                for (; k < head.size(); ++k) {
                    if (head[k].text == "(") ++depth;
                    else if (head[k].text == ")" && --depth == 0) { ++k; break; }
                }
            }
            continue;
        }
        break;
    }
    if (k >= head.size()) return {};
    const std::string& key = head[k].text;
    if (key != "class" && key != "struct" && key != "union" && key != "enum") return {};
    ++k;
    if (key == "enum" && k < head.size() && (head[k].text == "class" || head[k].text == "struct")) ++k;
    // Attributes and export macros before the name: the name is the last
    // identifier of the run that ends at ':', '{' or "final".
    std::string name;
    for (; k < head.size(); ++k) {
        const TToken& t = head[k];
        if (t.text == "[" && k + 1 < head.size() && head[k + 1].text == "[") {
            int depth = 0;
            for (; k < head.size(); ++k) {
                if (head[k].text == "[") ++depth;
                else if (head[k].text == "]" && --depth == 0) break;
            }
            continue;
        }
        if (t.ident && t.text != "final" && t.text != "alignas") {
            name = t.text;
            continue;
        }
        if (t.text == "alignas") {
            int depth = 0;
            for (++k; k < head.size(); ++k) {
                if (head[k].text == "(") ++depth;
                else if (head[k].text == ")" && --depth == 0) break;
            }
            continue;
        }
        if (t.text == "::") return {};  // a member of another scope defined out of line
        break;
    }
    if (name.empty()) return {};  // an unnamed type
    if (k < head.size()) {
        const std::string& next = head[k].text;
        if (next == "<") return {};  // a specialisation of a template
        if (next != ":" && next != "final" && next != "{") return {};
    }
    isClass = true;
    return name;
}

void scanFile(const fs::path& file, std::vector<TTypeDefinition>& out)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    const std::vector<TToken> tokens = tokenize(buf.str());

    std::vector<TFrame> stack;
    std::vector<TToken> head;
    auto atNamespaceScope = [&] {
        for (const TFrame& f : stack)
            if (f.kind != TScope::Namespace) return false;
        return true;
    };
    for (const TToken& t : tokens) {
        if (t.text == ";") { head.clear(); continue; }
        if (t.text == "}") {
            if (!stack.empty()) stack.pop_back();
            head.clear();
            continue;
        }
        if (t.text != "{") { head.push_back(t); continue; }

        TFrame frame{TScope::Other, {}};
        size_t k = 0;
        if (k < head.size() && head[k].text == "inline") ++k;
        if (k < head.size() && head[k].text == "namespace") {
            std::string name;
            for (++k; k < head.size(); ++k)
                if (head[k].ident && head[k].text != "inline") name += (name.empty() ? "" : "::") + head[k].text;
            frame = {name.empty() ? TScope::Anonymous : TScope::Namespace, name};
        } else if (head.size() == 2 && head[0].text == "extern" && head[1].text == "\"\"") {
            frame = {TScope::Namespace, {}};  // extern "C" adds no scope
        } else {
            bool isClass = false;
            const std::string name = definedType(head, isClass);
            if (isClass) {
                frame.kind = TScope::Class;
                if (atNamespaceScope()) {
                    std::string qualified;
                    for (const TFrame& f : stack)
                        if (!f.name.empty()) qualified += f.name + "::";
                    out.push_back({qualified + name, file.generic_string() + ":" + std::to_string(head.front().line),
                                   file.generic_string()});
                }
            }
        }
        stack.push_back(frame);
        head.clear();
    }
    if (!stack.empty())
        std::cerr << "odrcheck: " << file.generic_string() << " ends inside a block; its types may be misread\n";
}

bool isSource(const fs::path& p)
{
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".inc";
}

bool isObject(const std::string& p)
{
    auto ends = [&](const std::string& e) { return p.size() >= e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0; };
    return ends(".o") || ends(".obj") || ends(".a");
}

std::vector<std::string> splitList(const std::string& s)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ';') { if (!cur.empty()) out.push_back(cur); cur.clear(); }
        else cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct TProgram {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::string> objects;
};

// What nm lists of an object file or library: each defined strong symbol
// (functions, variables) with the object that defines it. Weak and unique
// symbols (inline functions, templates, vtables) may be repeated and are not
// judged here; the types behind them are.
bool readSymbols(const std::string& nm, const std::string& file, std::vector<std::pair<std::string, std::string>>& out,
                 std::ostream& report)
{
    const std::string cmd = shellQuote(nm) + " -A -g -C --defined-only " + shellQuote(file) + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        report << "  cannot run " << nm << "\n";
        return false;
    }
    char buf[8192];
    std::string text;
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, got);
    if (pclose(pipe) != 0) {
        report << "  " << nm << " failed on " << file << ":\n" << text;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // "<library>:<member>:<address> <type> <name>" or "<object>:<address> <type> <name>"
        const size_t sp = line.find(' ');
        if (sp == std::string::npos || sp + 3 > line.size() || line[sp + 2] != ' ') continue;
        if (std::string("TDBRGS").find(line[sp + 1]) == std::string::npos) continue;
        const size_t colon = line.rfind(':', sp);
        if (colon == std::string::npos) continue;
        // AddressSanitizer gives every global an indicator of its own
        // ("__odr_asan.<name>"); the global itself is what is judged.
        if (line.compare(sp + 3, 11, "__odr_asan.") == 0) continue;
        out.emplace_back(line.substr(sp + 3), fs::path(line.substr(0, colon)).filename().generic_string());
    }
    return true;
}

// The strong symbols that two objects of a program define.
int checkSymbols(const TProgram& program,
                 const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& symbols,
                 std::set<std::string>& reported, std::ostream& report)
{
    std::map<std::string, std::set<std::string>> definers;
    std::set<std::string> seen;
    for (const std::string& obj : program.objects) {
        if (!seen.insert(obj).second) continue;
        for (const auto& [symbol, where] : symbols.at(obj)) definers[symbol].insert(where);
    }
    int faults = 0;
    for (const auto& [symbol, where] : definers) {
        if (where.size() < 2) continue;
        std::string line = "  " + symbol + " is defined in";
        for (const std::string& w : where) line += " " + w;
        if (!reported.insert(line).second) continue;
        ++faults;
        report << line << " (" << program.name << ")\n";
    }
    return faults;
}

std::vector<TTypeDefinition> scanFolder(const std::string& folder)
{
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
    } else {
        files.push_back(folder);
    }
    std::sort(files.begin(), files.end());
    std::vector<TTypeDefinition> defs;
    for (const fs::path& f : files) scanFile(f, defs);
    return defs;
}

int checkTypes(const TProgram& program, std::map<std::string, std::vector<TTypeDefinition>>& cache,
               std::set<std::string>& reported, std::ostream& report)
{
    std::map<std::string, std::vector<const TTypeDefinition*>> byName;
    for (const std::string& folder : program.folders) {
        if (!cache.count(folder)) cache[folder] = scanFolder(folder);
        for (const TTypeDefinition& d : cache[folder]) byName[d.name].push_back(&d);
    }
    int faults = 0;
    for (const auto& [name, defs] : byName) {
        std::set<std::string> files;
        for (const TTypeDefinition* d : defs) files.insert(d->file);
        if (files.size() < 2) continue;  // alternatives of one file are the preprocessor's choice
        std::string line = "  " + name + " is defined in";
        std::set<std::string> locations;
        for (const TTypeDefinition* d : defs) locations.insert(d->location);
        for (const std::string& l : locations) line += " " + l;
        if (!reported.insert(line).second) continue;
        ++faults;
        report << line << " (" << program.name << ")\n";
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string nm = "nm";
    bool list = false;
    std::vector<TProgram> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--list") { list = true; continue; }
        if (a == "--nm" && i + 1 < argc) { nm = argv[++i]; continue; }
        if (a == "--program" && i + 1 < argc) { programs.push_back({argv[++i], {}, {}}); continue; }
        if (programs.empty()) {
            std::cerr << "usage: odrcheck [--nm NM] [--list] --program NAME ITEM... [--program NAME ITEM...]\n";
            return 2;
        }
        for (const std::string& item : splitList(a)) {
            if (isObject(item)) programs.back().objects.push_back(item);
            else if (fs::exists(item)) programs.back().folders.push_back(item);
            else { std::cerr << "odrcheck: no such file or folder: " << item << "\n"; return 2; }
        }
    }

    std::ostringstream report;
    std::map<std::string, std::vector<TTypeDefinition>> cache;
    // nm reads the objects, a few at a time.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> symbols;
    std::vector<std::string> objects;
    for (const TProgram& p : programs)
        for (const std::string& o : p.objects)
            if (symbols.emplace(o, std::vector<std::pair<std::string, std::string>>{}).second) objects.push_back(o);
    std::vector<std::ostringstream> nmReports(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::atomic<size_t> next{0};
    std::atomic<bool> nmFailed{false};
    {
        std::vector<std::jthread> workers;
        for (std::ostringstream& out : nmReports)
            workers.emplace_back([&] {
                for (size_t i; (i = next++) < objects.size();)
                    if (!readSymbols(nm, objects[i], symbols.at(objects[i]), out)) nmFailed = true;
            });
    }
    if (nmFailed) {
        std::cout << "One-definition check could not read the objects:\n";
        for (const std::ostringstream& out : nmReports) std::cout << out.str();
        return 2;
    }

    std::set<std::string> reported;
    int faults = 0;
    for (const TProgram& p : programs) {
        faults += checkTypes(p, cache, reported, report);
        faults += checkSymbols(p, symbols, reported, report);
        if (list)
            for (const std::string& folder : p.folders)
                for (const TTypeDefinition& d : cache[folder]) std::cout << d.name << " " << d.location << "\n";
    }
    if (faults) {
        std::cout << "One-definition check failed: " << faults << " name(s) defined twice in one program:\n"
                  << report.str()
                  << "Give each its own name, or move a unit's own helper types into an anonymous namespace.\n";
        return 1;
    }
    std::cout << "One-definition check: every type and strong symbol is defined once in";
    for (const TProgram& p : programs) std::cout << " " << p.name;
    std::cout << "\n";
    return 0;
}
