// What the input-page tests share: a scripted prompt installed for the test, settings with a
// chosen temperature unit, and a project with its default steels.
#pragma once

#include "app/core/appsettings.h"
#include "app/core/curvedatabases.h"
#include "ui/text/numbertext.h"
#include "platform/prompt.h"
#include "project/document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class InputPageTest : public ::testing::Test
{
protected:
    InputPageTest() : m_scope(m_prompt)
    {
        SetUserDecimalSeparator(L'.');
        SetCurrentSettings(&m_settings);
        m_doc.SetPrompt(&m_prompt);
    }
    ~InputPageTest() override { SetCurrentSettings(nullptr); }

    void useFahrenheit() { m_settings.m_temperatureUnit = 1; }
    int  shownCount(std::uint32_t aId) const
    {
        const std::vector<std::uint32_t> ids = m_prompt.ShownIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), aId));
    }
    /// Index of the steel of group aGroup in the default project.
    int steelOf(int aGroup) const
    {
        for (int i = 0; i < m_doc.steels.GetSize(); ++i)
            if (m_doc.steels[i]->steelGroup == aGroup)
                return i;
        return -1;
    }

    CScriptedPrompt m_prompt;
    CPromptScope    m_scope;
    CAppSettings    m_settings;
    CDurenoxDoc     m_doc;
    SCurveDatabases m_databases;  ///< the program's, which the database pages show
};
