#pragma once

#include <exception>
#include <string>

struct XML_ParserStruct;

// A thin layer over one expat parser: element starts and ends reach virtual operations.
// The parser reads UTF-8 (no declared encoding). The text can be fed in any number of pieces;
// the parser keeps its document open between them.
class expatpp
{
public:
    expatpp();
    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;
    virtual ~expatpp();

protected:
    // attributes: name and value pairs, then a null; every text is UTF-8. The handlers must not
    // throw through expat: an exception they raise stops the parser and is raised again by
    // parse().
    virtual void startElement(const char* name, const char** attributes);
    virtual void endElement(const char* name);

    // Feeds count bytes. Answers false when expat rejects the text; errorText() then says why.
    bool parse(const char* bytes, int count, bool isFinal);
    // expat's text for the current error, then " at line " and the line number.
    std::string errorText() const;

private:
    static void onStart(void* user, const char* name, const char** attributes);
    static void onEnd(void* user, const char* name);

    XML_ParserStruct* m_pParser;
    std::exception_ptr m_pending; // raised by a handler, raised again after XML_Parse
};
