// Thermal properties of the materials of one model against temperature: specific heat,
// density and conductivity, each a constant or a table, taken from the material set.
#pragma once

#include "femfiles/xml/material.h"

#include <vector>

class CMaterialTables
{
public:
    struct Properties
    {
        double cp = 0.0;      ///< J kg-1 K-1
        double rho = 0.0;     ///< kg m-3
        double lambda = 0.0;  ///< W m-1 K-1
    };

    /// Takes, for every id of aIds, the first material of aMaterials whose Order is the id and
    /// its first thermal record. False when a material, its record or one of the three values is
    /// missing, or a value or table entry is not finite or (values) not positive.
    bool Build(const FileLib::CMaterialManager& aMaterials, const std::vector<int>& aIds);

    /// The properties of material aIndex (position in the ids given to Build) at aTemperature:
    /// a table is interpolated linearly and held at its end values beyond its range.
    Properties LookupMaterialProperties(int aIndex, double aTemperature) const;
    /// The same, where aSegment (in and out) remembers the table position found at this point
    /// the last time: temperatures move little from one step to the next, so the search mostly
    /// ends at the first test. Any start value gives the same result.
    Properties LookupMaterialProperties(int aIndex, double aTemperature, int& aSegment) const;
    /// Whether every property of material aIndex is a constant (no table).
    bool IsConstant(int aIndex) const;

private:
    struct Slot
    {
        int  first = 0;   ///< into m_pairs
        int  count = 0;
        bool table = false;
    };
    struct Pair
    {
        double temperature;
        double value;
        double slope;  ///< towards the next pair; 0 for the last and before a step
    };

    bool   addSlot(const FileLib::thermalValue* aValue);
    double lookup(const Slot& aSlot, double aTemperature) const;
    /// The value of the table of aCount pairs at aTemperature, aAbove its first pair at or above.
    static inline double at(const Pair* aPairs, int aCount, int aAbove, double aTemperature);

    std::vector<Slot> m_slots;  ///< three per material: cp, rho, lambda
    std::vector<Pair> m_pairs;
    std::vector<char> m_sharedColumns;  ///< per material: its three tables have one temperature column
};
