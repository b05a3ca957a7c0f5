/*
 * Feeds text to an expat parser and passes each element start and end to the virtual handlers of
 * the object registered as user data. An exception raised in a handler is caught by the static
 * callbacks, kept in m_pending and rethrown by parse once XML_Parse has returned, so that it never
 * unwinds through expat's C frames.
 */
#include "editor/expatpp.h"

#include <expat.h>

#include <new>

expatpp::expatpp() : m_pParser(XML_ParserCreate(nullptr))
{
    if (m_pParser == nullptr)
        throw std::bad_alloc();
    XML_SetUserData(m_pParser, this);
    XML_SetElementHandler(m_pParser, &expatpp::onStart, &expatpp::onEnd);
}

expatpp::~expatpp()
{
    XML_ParserFree(m_pParser);
}

void expatpp::startElement(const char*, const char**) {}

void expatpp::endElement(const char*) {}

bool expatpp::parse(const char* bytes, int count, bool isFinal)
{
    const XML_Status status = XML_Parse(m_pParser, bytes, count, isFinal ? XML_TRUE : XML_FALSE);
    // Tested before the status: stopping the parser also makes XML_Parse report an error, and the
    // handler's own exception has to win over that.
    if (m_pending)
    {
        std::exception_ptr pending = m_pending;
        m_pending = nullptr;
        std::rethrow_exception(pending);
    }
    return status != XML_STATUS_ERROR;
}

std::string expatpp::errorText() const
{
    const XML_LChar* text = XML_ErrorString(XML_GetErrorCode(m_pParser));
    return std::string(text != nullptr ? text : "unknown error") + " at line " +
           std::to_string(XML_GetCurrentLineNumber(m_pParser));
}

void expatpp::onStart(void* user, const char* name, const char** attributes)
{
    auto* self = static_cast<expatpp*>(user);
    try
    {
        self->startElement(name, attributes);
    }
    catch (...)
    {
        self->m_pending = std::current_exception();
        // XML_FALSE makes the stop final instead of resumable.
        XML_StopParser(self->m_pParser, XML_FALSE);
    }
}

void expatpp::onEnd(void* user, const char* name)
{
    auto* self = static_cast<expatpp*>(user);
    try
    {
        self->endElement(name);
    }
    catch (...)
    {
        self->m_pending = std::current_exception();
        XML_StopParser(self->m_pParser, XML_FALSE);
    }
}
