/*
 * Rewrites the Turtle text of an LV2 bundle as plain strings, relying on JUCE writing each
 * statement as its own paragraph. Each fix splits a file into statements at blank lines, passes
 * every statement through one transform and joins them again, so a transform sees and changes only
 * one statement. fixBundle reads each file, chains that file's fixes, and writes back only when
 * the text changed, through a temporary file renamed over the original. Any statement that does
 * not fit the expected shape throws Lv2DescriptionError, which reaches main and fails the build.
 */
#include "tools/lv2-description/Lv2DescriptionFixes.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace Lv2DescriptionFixes
{
namespace
{
// JUCE writes every Turtle statement as its own paragraph.
const std::string statementBreak = "\n\n";

// Empty text gives one empty statement, and a text ending in a blank line gives a last empty
// statement; joinStatements puts those breaks back, so splitting and joining returns the text
// unchanged.
std::vector<std::string> splitStatements (const std::string& text)
{
    std::vector<std::string> statements;
    size_t start = 0;

    for (;;)
    {
        const auto end = text.find (statementBreak, start);
        statements.push_back (text.substr (start, end == std::string::npos ? std::string::npos : end - start));

        if (end == std::string::npos)
            return statements;

        start = end + statementBreak.size();
    }
}

std::string joinStatements (const std::vector<std::string>& statements)
{
    std::string text;

    for (size_t i = 0; i < statements.size(); ++i)
        text += (i == 0 ? "" : statementBreak) + statements[i];

    return text;
}

// Statements are transformed in order, each independently of the others.
std::string transformStatements (const std::string& text, const std::function<std::string (const std::string&)>& transform)
{
    auto statements = splitStatements (text);

    for (auto& statement : statements)
        statement = transform (statement);

    return joinStatements (statements);
}

bool contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

std::string firstLine (const std::string& statement)
{
    return statement.substr (0, statement.find ('\n'));
}

// The number written after `key`, e.g. "lv2:maximum 2\t ;" gives 2.
double numberAfter (const std::string& statement, const std::string& key)
{
    // Only the first occurrence of the key counts; strtod skips the whitespace after it.
    const auto at = statement.find (key);

    if (at == std::string::npos)
        throw Lv2DescriptionError (firstLine (statement) + ": no " + key);

    const char* start = statement.c_str() + at + key.size();
    char* end = nullptr;
    const double value = std::strtod (start, &end);

    if (end == start)
        throw Lv2DescriptionError (firstLine (statement) + ": " + key + " is not a number");

    return value;
}

int wholeNumber (double value, const std::string& statement)
{
    // The 1e6 bound keeps the int cast, and minimum + index below, well inside int.
    if (std::floor (value) != value || std::abs (value) > 1.0e6)
        throw Lv2DescriptionError (firstLine (statement) + ": scale points over a range that is not whole numbers");

    return (int) value;
}

// Example: minimum 0, maximum 2 and points written at 0, 0.5 and 1 become 0, 1 and 2; index ends
// at 3, and 2 - 0 == 3 - 1 passes. Points already at 0, 1 and 2 are rewritten to the same text, so
// the fix can run again.
std::string placeScalePointsInStatement (const std::string& statement)
{
    if (! contains (statement, "lv2:scalePoint"))
        return statement;

    const std::string valueKey = "rdf:value ";
    const int minimum = wholeNumber (numberAfter (statement, "lv2:minimum "), statement);
    const int maximum = wholeNumber (numberAfter (statement, "lv2:maximum "), statement);

    std::string result;
    size_t copiedUpTo = 0;
    int index = 0;

    // Every "rdf:value " in the statement is taken as one point, numbered in the order written.
    for (auto at = statement.find (valueKey); at != std::string::npos; at = statement.find (valueKey, at + 1), ++index)
    {
        const auto numberStart = at + valueKey.size();
        // Only the number is replaced; the text from its first following space, tab, semicolon or
        // newline is copied on the next pass or after the loop.
        const auto numberEnd = statement.find_first_of (" \t;\n", numberStart);
        result += statement.substr (copiedUpTo, numberStart - copiedUpTo) + std::to_string (minimum + index);
        copiedUpTo = numberEnd;
    }

    // A range with a different number of steps from the points written cannot be mapped, so it
    // throws rather than guess.
    if (maximum - minimum != index - 1)
        throw Lv2DescriptionError (firstLine (statement) + ": " + std::to_string (index) + " scale points for the range "
                                   + std::to_string (minimum) + " to " + std::to_string (maximum));

    return result + statement.substr (copiedUpTo);
}

// Rewrites or drops the lines "\t\t<predicate> <IRI> ;" of a statement.
std::string rewriteIriLines (const std::string& statement, const std::string& predicate,
                             const std::function<std::string (const std::string& iri)>& rewrite)
{
    std::istringstream lines (statement);
    std::string line, result;
    bool first = true;
    const std::string key = predicate + " <";

    while (std::getline (lines, line))
    {
        const auto at = line.find (key);

        // Lines without "predicate <" are copied unchanged.
        if (at != std::string::npos)
        {
            const auto iriStart = at + key.size();
            const auto iriEnd = line.find ('>', iriStart);
            const auto iri = rewrite (line.substr (iriStart, iriEnd - iriStart));

            // An empty result from `rewrite` drops the whole line, which is how the "<>" lines go.
            if (iri.empty())
                continue;

            line = line.substr (0, iriStart) + iri + line.substr (iriEnd);
        }

        result += (first ? "" : "\n") + line;
        first = false;
    }

    // getline strips the final newline, so it is put back when the statement had one.
    if (! statement.empty() && statement.back() == '\n')
        result += '\n';

    return result;
}

bool hasScheme (const std::string& iri)
{
    const auto colon = iri.find (':');
    return colon != std::string::npos && colon > 0 && iri.find_first_of ("/@") > colon;
}

// Removes `item` from the list "\t<predicate>\n\t\ta ,\n\t\tb ;" of a
// statement, keeping the list's last separator.
std::string removeListItem (const std::string& statement, const std::string& predicate, const std::string& item)
{
    const std::string header = "\t" + predicate + "\n";
    const auto listStart = statement.find (header);

    if (listStart == std::string::npos)
        return statement;

    std::vector<std::string> items;
    auto at = listStart + header.size();
    char terminator = ';';
    bool lastLineEnded = true;

    // Each list line starts with two tabs and ends in a separator: ',' continues the list, and any
    // other character ends it and is kept as the terminator.
    for (;;)
    {
        const auto lineEnd = statement.find ('\n', at);
        const auto line = statement.substr (at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
        const auto last = line.find_last_not_of (" \t");

        if (last == std::string::npos || line.compare (0, 2, "\t\t") != 0)
            return statement;   // not a list in the shape JUCE writes

        const char separator = line[last];
        // The item is the text after the two tabs up to the last non-blank character before the
        // separator, e.g. "\t\tui:noUserResize ," gives "ui:noUserResize".
        items.push_back (line.substr (2, line.find_last_not_of (" \t", last - 1) - 1));
        lastLineEnded = lineEnd != std::string::npos;
        at = lastLineEnded ? lineEnd + 1 : statement.size();

        if (separator != ',')
        {
            terminator = separator;
            break;
        }
    }

    std::string list;

    for (const auto& entry : items)
        if (entry != item)
            list += (list.empty() ? "" : " ,\n") + std::string ("\t\t") + entry;

    // With every item removed the header goes too; otherwise the rebuilt list ends with the old
    // terminator, so a second run finds the item gone and changes nothing.
    const auto rebuilt = list.empty() ? std::string() : header + list + " " + terminator + (lastLineEnded ? "\n" : "");
    return statement.substr (0, listStart) + rebuilt + statement.substr (at);
}

std::string readFile (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);

    if (! stream)
        throw Lv2DescriptionError ("cannot read " + file.string());

    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Writes beside the file and renames over it, so a failed write leaves the
// previous file whole.
void replaceFile (const std::filesystem::path& file, const std::string& text)
{
    // The ".tmp" file sits beside the target so the rename stays within one folder.
    const auto temporary = file.string() + ".tmp";

    {
        std::ofstream stream (temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        stream.close();

        if (! stream)
        {
            std::filesystem::remove (temporary);
            throw Lv2DescriptionError ("cannot write " + temporary);
        }
    }

    std::filesystem::rename (temporary, file);
}

void fixFile (const std::filesystem::path& file, const std::function<std::string (const std::string&)>& fix)
{
    const auto original = readFile (file);
    const auto fixed = fix (original);

    // An unchanged file is never rewritten, so running the tool again leaves the bundle's files
    // alone.
    if (fixed != original)
        replaceFile (file, fixed);
}
} // namespace

std::string placeScalePointsAtTheirValues (const std::string& dspTtl)
{
    return transformStatements (dspTtl, placeScalePointsInStatement);
}

std::string declarePluginAProject (const std::string& dspTtl)
{
    // Once replaced, "\ta lv2:Plugin ;" no longer appears in the statement, so a second run leaves
    // it as it is.
    return transformStatements (dspTtl, [] (const std::string& statement)
    {
        const std::string plugin = "\ta lv2:Plugin ;";
        const auto at = statement.find (plugin);

        if (at == std::string::npos)
            return statement;

        return statement.substr (0, at) + "\ta lv2:Plugin , doap:Project ;" + statement.substr (at + plugin.size());
    });
}

std::string fixMaintainerLinks (const std::string& dspTtl)
{
    return transformStatements (dspTtl, [] (const std::string& statement)
    {
        if (! contains (statement, "doap:maintainer"))
            return statement;

        // A homepage without a scheme throws, since no prefix would make it a URL; an empty one
        // returns empty and its line is dropped.
        const auto withHomepage = rewriteIriLines (statement, "foaf:homepage", [&] (const std::string& iri)
        {
            if (! iri.empty() && ! hasScheme (iri))
                throw Lv2DescriptionError ("the maintainer's homepage <" + iri + "> is not a full URL");
            return iri;
        });

        return rewriteIriLines (withHomepage, "foaf:mbox", [] (const std::string& iri)
        {
            return iri.empty() || hasScheme (iri) ? iri : "mailto:" + iri;
        });
    });
}

std::string fixUiFeatureLists (const std::string& uiTtl)
{
    return transformStatements (uiTtl, [] (const std::string& statement)
    {
        const auto withoutFeature = removeListItem (statement, "lv2:extensionData", "ui:noUserResize");
        return removeListItem (withoutFeature, "lv2:optionalFeature", "opts:interface");
    });
}

std::string dropUnnamedPresets (const std::string& manifestTtl)
{
    std::vector<std::string> kept;

    for (const auto& statement : splitStatements (manifestTtl))
        if (! (contains (statement, "\ta pset:Preset ;") && contains (statement, "\trdfs:label \"\" ;")))
            kept.push_back (statement);

    auto result = joinStatements (kept);

    // Dropping the last statement also drops the newline the file ended with, so it is added back.
    if (! manifestTtl.empty() && manifestTtl.back() == '\n' && (result.empty() || result.back() != '\n'))
        result += '\n';

    return result;
}

void fixBundle (const std::string& bundleFolder)
{
    const std::filesystem::path bundle (bundleFolder);

    // dsp.ttl and manifest.ttl must exist, since readFile throws without them; ui.ttl is fixed
    // only when the bundle has one.
    fixFile (bundle / "dsp.ttl", [] (const std::string& text)
    {
        return fixMaintainerLinks (declarePluginAProject (placeScalePointsAtTheirValues (text)));
    });

    if (std::filesystem::exists (bundle / "ui.ttl"))
        fixFile (bundle / "ui.ttl", fixUiFeatureLists);

    fixFile (bundle / "manifest.ttl", dropUnnamedPresets);
}
} // namespace Lv2DescriptionFixes
