// kalorix-profiles: writes the profile template sets of every part shape into a folder
// (data/FEM/Profiles in the source tree). The simple shapes are meshed here; the mine-support
// profiles and the rails are meshed by Gmsh, which must be installed for them.
//
//   kalorix-profiles [--gmsh PROGRAM] [--structured-only] [--work FOLDER] OUTPUT-FOLDER
//   kalorix-profiles --pictures FOLDER
//
// --pictures writes the point pages' pictures of the profiles and rails (data/pictures) instead.
//
// Exit status: 0 done, 1 failed, 2 bad arguments, 3 Gmsh missing.
#ifdef KALORIX_PROFILE_PICTURES
#include "app/core/coolingpoints.h"
#include "tools/profiles/picture.h"
#endif
#include "project/bodies/shape.h"
#include "tools/profiles/gmshmesh.h"
#include "tools/profiles/profiles.h"
#include "tools/profiles/structured.h"
#include "tools/profiles/templateset.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace
{
int usage()
{
    std::cerr << "usage: kalorix-profiles [--gmsh PROGRAM] [--structured-only] [--work FOLDER] OUTPUT-FOLDER\n"
                 "       kalorix-profiles --pictures FOLDER\n";
    return 2;
}

#ifdef KALORIX_PROFILE_PICTURES
/// Shape type of each template set that has a point page picture.
int shapeTypeOf(const std::string& aSet)
{
    static const std::pair<const char*, int> types[] = {
        {"TH29", kShapeTH29},          {"TH34", kShapeTH34},          {"TH36", kShapeTH36},
        {"TK24", kShapeTK24},          {"Rail60E1", kShapeRail60E1}, {"Rail60E2", kShapeRail60E2},
        {"Rail136RE", kShapeRail136RE}};
    for (const auto& [name, type] : types)
        if (aSet == name)
            return type;
    return -1;
}

/// The profiles' named points in the order of the point page's ticks (tick k names point k-1).
const char* const kTickPoints[] = {"Hlava - outer",  "Hlava - inner", "Hlava - centre", "Patka - centre",
                                   "Stěna - outer", "Stěna - inner", "Stěna - centre"};

/// Writes cooling-points-<picture>.svg of every profile and rail: a profile's named points are
/// drawn where its page puts their marks (a 5 x 5 mark's centre is 2 pixels from its corner).
void writePictures(const std::filesystem::path& aOutput)
{
    for (const profiles::SProfileDef& def : profiles::BuildProfileDefs())
    {
        CShape3153 shape;
        const int  type = shapeTypeOf(def.name);
        // The rails have no default sides: their four sides are named by the kind's defaults.
        if (type >= 0 && !shape.BuildDefault(type, 1))
        {
            for (int side = 0; side < 4; ++side)
                shape.sides.Add(std::make_unique<CSide22>());
            shape.SetKindDefaults(type, 1);
        }
        if (type < 0 || shape.pointsPicture < 0)
            throw std::logic_error(def.name + " has no point picture");
        std::vector<profiles::SPictureKnot> knots;
        if (const SPointPageLayout* page = FindPointPage(type, false))
            for (const SPointTick& tick : page->ticks)
            {
                if (tick.tick < 1 || tick.tick > static_cast<int>(std::size(kTickPoints)) || tick.arrow >= 0)
                    throw std::logic_error(def.name + ": a tick without a named point");
                knots.push_back({kTickPoints[tick.tick - 1], {tick.markX + 2.0, tick.markY + 2.0}});
            }
        const SPictureSize size = PointPictureSize(shape.pointsPicture);
        const std::filesystem::path file = aOutput / ("cooling-points-" + std::to_string(shape.pointsPicture) + ".svg");
        std::ofstream(file, std::ios::binary) << profiles::ProfilePictureSvg(def, knots, size.width, size.height);
        std::printf("%-10s %s\n", def.name.c_str(), file.c_str());
    }
}

#endif

/// Writes the mesh-generated sets and prints the areas; false when one misses its areas.
bool writeProfiles(const std::string& aGmsh, const std::filesystem::path& aWork, const std::filesystem::path& aOutput)
{
    bool ok = true;
    std::printf("%-10s %6s %6s %12s %12s %12s %9s %9s\n", "set", "nodes", "elems", "outline cm2", "mesh cm2",
                "nominal cm2", "mesh/out", "out/nom");
    for (const profiles::SProfileDef& def : profiles::BuildProfileDefs())
    {
        const profiles::CTemplateSet set = profiles::MeshProfile(def, aGmsh, aWork);
        // Half sections: the whole section has twice the area.
        const double outline = 2.0 * def.outline.Area() / 100.0;
        const double mesh = 2.0 * profiles::MeshArea(set) * 1e4;
        const double nominal = def.NominalArea() / 100.0;
        const double toOutline = mesh / outline - 1.0, toNominal = outline / nominal - 1.0;
        std::printf("%-10s %6zu %6zu %12.3f %12.3f %12.3f %+8.3f%% %+8.3f%%   %s\n", def.name.c_str(), set.nodes.size(),
                    set.elements.size(), outline, mesh, nominal, 100.0 * toOutline, 100.0 * toNominal,
                    def.calibration.c_str());
        if (std::abs(toOutline) > 0.01 || std::abs(toNominal) > 0.05)
        {
            std::fprintf(stderr, "%s: the mesh misses its areas\n", def.name.c_str());
            ok = false;
        }
        profiles::WriteTemplateSet(set, aOutput);
    }
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    std::string           gmsh = "gmsh";
    bool                  structuredOnly = false;
    std::filesystem::path work, output, pictures;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--gmsh" && i + 1 < argc)
            gmsh = argv[++i];
        else if (a == "--work" && i + 1 < argc)
            work = argv[++i];
        else if (a == "--pictures" && i + 1 < argc)
            pictures = argv[++i];
        else if (a == "--structured-only")
            structuredOnly = true;
        else if (!a.empty() && a[0] != '-' && output.empty())
            output = a;
        else
            return usage();
    }
    if (!pictures.empty() && output.empty())
    {
#ifdef KALORIX_PROFILE_PICTURES
        try
        {
            writePictures(pictures);
            return 0;
        }
        catch (const std::exception& e)
        {
            std::cerr << "kalorix-profiles: " << e.what() << "\n";
            return 1;
        }
#else
        std::cerr << "kalorix-profiles: pictures need a build with the program\n";
        return 1;
#endif
    }
    if (output.empty() || !pictures.empty())
        return usage();

    try
    {
        std::filesystem::create_directories(output);
        for (const profiles::CTemplateSet& set : profiles::BuildStructuredSets())
        {
            const double area = profiles::MeshArea(set);
            std::printf("%-10s %6zu %6zu  template area %.6f\n", set.name.c_str(), set.nodes.size(), set.elements.size(), area);
            profiles::WriteTemplateSet(set, output);
        }
        if (structuredOnly)
            return 0;

        const std::string version = profiles::GmshVersion(gmsh);
        if (version.empty())
        {
            std::cerr << "kalorix-profiles: cannot run " << gmsh << " (install the package gmsh)\n";
            return 3;
        }
        std::printf("gmsh %s\n", version.c_str());

        const bool temporary = work.empty();
        if (temporary)
            work = std::filesystem::temp_directory_path() / ("kalorix-profiles-" + std::to_string(getpid()));
        std::filesystem::create_directories(work);
        const bool ok = writeProfiles(gmsh, work, output);
        if (temporary)
            std::filesystem::remove_all(work);
        return ok ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::cerr << "kalorix-profiles: " << e.what() << "\n";
        return 1;
    }
}
