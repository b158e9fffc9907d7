// Counted words of the review's texts: the plural ending is written only when the count is not 1.

export const plural = (count: number, word: string, ending = 's'): string => `${count} ${counted(count, word, ending)}`;

/** The word alone, for texts where another word stands between the count and it. */
export const counted = (count: number, word: string, ending = 's'): string => `${word}${count === 1 ? '' : ending}`;

/** "is" for one, "are" for several. */
export const isAre = (count: number): string => (count === 1 ? 'is' : 'are');
