#include "host/BundleTestSupport.h"
#include "host/HostParameters.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

TEST (BundleParameters, NineInOrderWithTheirNamesDefaultsAndDefaultTexts)
{
    auto plugin = loadBuiltBundle();
    ASSERT_NE (plugin, nullptr);
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), (int) ParameterContract::rows.size());

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& e = ParameterContract::rows[(size_t) index];
        auto* parameter = parameters[index];

        EXPECT_EQ (HostParameters::find (*plugin, e.id), parameter) << e.id;
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_EQ (parameter->getLabel(), "") << e.id;
        EXPECT_TRUE (parameter->isAutomatable()) << e.id;
        EXPECT_NEAR (parameter->getDefaultValue(), e.defaultNormalised(), 1e-6) << e.id;
        EXPECT_NEAR (parameter->getValue(), e.defaultNormalised(), 1e-6) << e.id;
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), e.defaultText) << e.id;
        EXPECT_EQ (parameter->isDiscrete(), e.isSwitch) << e.id; // the switch has two steps, the rest are continuous
    }

    EXPECT_EQ (plugin->getBypassParameter(), parameters[(int) ParameterContract::soundCount]);
    EXPECT_EQ (HostParameters::find (*plugin, "volume"), nullptr);
}

TEST (BundleParameters, RealValuesAreLimitedThenConvertedByThePlugin)
{
    struct Case { const char* id; double requested; double applied; float normalised; bool limited; };
    const Case cases[] {
        { "gain", -6.0, -6.0, 0.5f, false },              // (-6 + 24) / 36
        { "gain", -3.14, -3.1, 20.9f / 36.0f, false },     // snapped to the 0.1 dB step
        { "gain", 40.0, 12.0, 1.0f, true },
        { "gain", -30.0, -24.0, 0.0f, true },
        { "twist", 0.12346, 0.1235, 0.1235f, false },      // snapped to the 0.0001 step
        { "twist", -1.0, 0.0, 0.0f, true },
        { "mix", 0.7, 0.7, 0.7f, false },
        { "bypass", 1.0, 1.0, 1.0f, false },
        { "bypass", 0.0, 0.0, 0.0f, false },
        { "bypass", 3.0, 1.0, 1.0f, true },
    };

    auto plugin = loadBuiltBundle();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
    {
        auto* parameter = HostParameters::find (*plugin, c.id);
        ASSERT_NE (parameter, nullptr);

        const auto applied = HostParameters::setRealValue (*parameter, c.requested);
        EXPECT_NEAR (applied.value, c.applied, 1e-9) << c.id << "=" << c.requested;
        EXPECT_EQ (applied.limited, c.limited) << c.id << "=" << c.requested;
        EXPECT_NEAR (parameter->getValue(), c.normalised, 1e-6f) << c.id << "=" << c.requested;
    }
}
