// The profile editor's checks and sentences, and the screen's status sentences.
import { profileDisplayName } from "../../stores/profileNames";
import { checkPassword, checkUsername } from "../../ui/profileForms/passwordRules";
import type { Profile } from "../../backend/records";

export interface ProfileFormValues {
  isNew: boolean;
  username: string;
  displayName: string;
  password: string;
  again: string;
}

/** The first problem of the editor's fields, or null when it may be sent. */
export function profileFormProblem(values: ProfileFormValues): string | null {
  if (values.isNew) {
    const problem = checkUsername(values.username) ?? checkPassword(values.password, values.username);
    if (problem) return problem;
    if (values.password !== values.again) return "The two passwords do not match.";
  }
  if (values.displayName.trim().length > 60) return "Keep the display name under 60 characters.";
  return null;
}

export const savedStatus = (profile: Profile) => `Saved ${profileDisplayName(profile)}.`;
export const resetStatus = (profile: Profile) =>
  `${profileDisplayName(profile)} must choose a new password at their next sign-in.`;
export const deletedStatus = (profile: Profile) => `Deleted ${profileDisplayName(profile)}.`;
export const deleteQuestion = (profile: Profile) =>
  `Delete the profile “${profileDisplayName(profile)}”? Their notes stay in the vault.`;

/**
 * The note under a new profile's first password. Only administrators can open
 * the Profiles screen, so a member is never sent there to change it.
 */
export function firstPasswordNote(role: string): string {
  return role === "admin"
    ? "Hand this password over yourself; they can change it from the Profiles screen once they are in."
    : "Hand this password over yourself. Members cannot open the Profiles screen: when they need a new password, set one for them there with “Password”, and they choose their own at their next sign-in.";
}
